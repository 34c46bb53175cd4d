// bench-viewers [runs]   (under Xvfb)
//  PDF, in this process, interleaved run by run: a generated 200-page PDF shown by a bare
//  PdfMultiPageView from its file, and by the study material page's in-app PDF viewer (first
//  open downloading it from a local server into the cache, then opening the cached copy), each
//  until the first page is painted.
//  Web, one fresh process per run, interleaved: a bare WebEngineView loading a local page, from
//  the process's main() until the page has loaded and a frame is shown; and the app's My Courses
//  idling for a while (with the app's web engine warm-up, and without it), then the study
//  material page opened on the same page, closed and opened again, each timed from the open.
//  The idle processes' memory (PSS of the process and the web engine's helper processes) is
//  taken before the first open. For reference, a third kind of run also starts the web
//  engine's browser side (its default profile) while My Courses idles, which the app does not
//  do: it shows what that would buy the first open and what it costs at idle.
#include "bench_support.h"
#include "courses/my_courses_controller.h"
#include "fake_backend.h"
#include "my_courses/course_reply.h"
#include "net/document_cache.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "screen_host.h"
#include "test_support.h"
#include "web_engine_warm_up.h"
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
QElapsedTimer g_sinceMain;

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
QString spread(const QList<double> &v)
{
    return QString("[%1 .. %2]")
        .arg(*std::min_element(v.begin(), v.end()), 0, 'f', 2)
        .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 2);
}

// Waits until `shown` holds, then for the window's next frame; false after 30 s.
template <typename F> bool waitShown(ScreenHost &host, F shown)
{
    QDeadlineTimer deadline(30000);
    spin([&] { return shown() || deadline.hasExpired(); });
    if (!shown())
        return false;
    return nextFrameShown(host.window(), deadline);
}

bool pagePainted(ScreenHost &host)
{
    return waitShown(host, [&] { return renderedPdfPage(host.screen()) != nullptr; });
}
bool webPageShown(ScreenHost &host)
{
    return waitShown(host, [&] {
        return findByClass(host.screen(), "QQuickWebEngineView", [](QQuickItem *i) {
            // The page itself, not the error view of a refused or failed one.
            return i->property("loadProgress").toInt() == 100 && !i->property("loading").toBool()
                && i->property("title").toString() == QLatin1String("Course guide");
        });
    });
}

QByteArray makePdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRect(0, 0, writer.width(), 900), QColor("#1E5AA8"));
        for (int line = 0; line < 30; ++line)
            painter.drawText(400, 1400 + line * 300,
                             QString("Page %1, line %2 of the generated handbook").arg(page + 1).arg(line + 1));
    }
    painter.end();
    return bytes;
}

const char *kBarePdf = R"(import QtQuick
import QtQuick.Pdf
PdfMultiPageView {
    property alias file: doc.source
    document: PdfDocument { id: doc }
})";
const char *kBareWeb = R"(import QtQuick
import QtWebEngine
WebEngineView {})";
// Asking for the default profile (the one the content pages use) starts the browser side.
const char *kStartBrowser = R"(import QtQml
import QtWebEngine
QtObject { readonly property bool started: WebEngine.defaultProfile !== null })";

// The QML text as a file of its own (the engine loads data: addresses asynchronously).
QUrl qmlData(const char *qml)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString("bare%1.qml").arg(qHash(QByteArray(qml))));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(qml);
    return QUrl::fromLocalFile(path);
}

// The proportional set size of process `pid` and of every process below it, in MiB.
double treePssMiB(qint64 pid)
{
    double mib = 0;
    QFile rollup(QString("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly))
        for (const QByteArray &line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                mib += line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (entry.toLongLong() <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // pid (comm) state ppid ...; comm may hold spaces.
        if (text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong() == pid)
            mib += treePssMiB(entry.toLongLong());
    }
    return mib;
}

// One child run of the web part, on the page of the HTML file `pageFile` served from a loopback
// server of its own (web views take no file: address). "bare": prints the milliseconds from main() to the page shown.
// "warm", "cold": My Courses idles (warming the web engine up as the app does, or not), then
// prints the idle memory and the milliseconds from the first open to the page shown, and those
// of a second open. "browser": as "warm", and the browser side is started during the idle too.
int webChild(const QString &mode, const QString &pageFile)
{
    const QSize size(1000, 720);
    QFile html(pageFile);
    html.open(QIODevice::ReadOnly);
    FakeBackend pages;
    FakeBackend::Reply guide;
    guide.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    guide.body = html.readAll();
    pages.on("GET", "/guide.html", guide);
    const QString page = pages.baseUrl() + "/guide.html";
    if (mode == "bare") {
        ScreenHost host(qmlData(kBareWeb), {}, size);
        host.screen()->setProperty("url", QUrl(page));
        if (!webPageShown(host))
            return 1;
        std::printf("%.2f\n", g_sinceMain.nsecsElapsed() / 1e6);
        return 0;
    }
    ServerThread server(userReply(24));
    server.start();
    TestEnv env(server.baseUrl());
    env.signIn(R"({"id":"u1","firstName":"Ada","lastName":"Lovelace"})");
    ScreenHost courses(Route::MyCourses, {}, size);
    auto *controller = courses.screen() ? courses.screen()->findChild<MyCoursesController *>() : nullptr;
    if (!controller)
        return 1;
    spin([&] { return controller->loadState() == MyCoursesController::LoadState::Loaded; });
    if (mode == "warm" || mode == "browser")
        WebEngineWarmUp::warmUp(qmlEngine(courses.screen()));
    if (mode == "browser") {
        QQmlComponent starter(qmlEngine(courses.screen()), qmlData(kStartBrowser));
        std::unique_ptr<QObject> started(starter.create());
        if (!started || !started->property("started").toBool())
            return 1;
    }
    pump(WebEngineWarmUp::kIdleMs + 2000);
    std::printf("%.1f ", treePssMiB(QCoreApplication::applicationPid()));
    const QVariantMap properties{{"sourceUrl", page}, {"type", "web"}, {"title", "Bench"}};
    {
        QElapsedTimer first;
        first.start();
        ScreenHost host(Route::StudyMaterial, properties, size);
        if (!webPageShown(host))
            return 1;
        std::printf("%.2f ", first.nsecsElapsed() / 1e6);
    }
    pump(200);
    QElapsedTimer second;
    second.start();
    ScreenHost host(Route::StudyMaterial, properties, size);
    if (!webPageShown(host))
        return 1;
    std::printf("%.2f\n", second.nsecsElapsed() / 1e6);
    return 0;
}

QList<double> runChild(const QString &self, const QString &mode, const QString &page)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {"--web", mode, page});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {};
    QList<double> out;
    for (const QByteArray &field : child.readAllStandardOutput().simplified().split(' '))
        out << field.toDouble();
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    g_sinceMain.start();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // Any warning the QML engine prints fails the run.
    QmlWarningRule::installForProgram();
    QQuickStyle::setStyle("Material");
    qputenv("QT_LOGGING_RULES", "quillbrook*=false;js=false");
    if (argc == 4 && QByteArray(argv[1]) == "--web") {
        AppConfig::setCurrent(AppConfig{});
        return QmlWarningRule::exitCode(webChild(argv[2], argv[3]));
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    // The PDF viewers.
    FakeBackend backend;
    TestEnv env(backend.baseUrl(), "android");
    QTemporaryDir dir;
    DocumentCache::setFolderForTests(dir.filePath("cache"));
    const QByteArray pdf = makePdf(200);
    const QString file = dir.filePath("handbook.pdf");
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(pdf);
    }
    FakeBackend::Reply reply;
    reply.body = pdf;
    reply.headers = {{"Content-Type", "application/pdf"}};
    backend.on("GET", "/files/handbook.pdf", reply);
    const QString url = backend.baseUrl() + "/files/handbook.pdf";
    const QSize size(1000, 720);
    auto bare = [&]() -> double {
        QElapsedTimer clock;
        clock.start();
        ScreenHost host(qmlData(kBarePdf), {}, size);
        host.screen()->setProperty("file", QUrl::fromLocalFile(file));
        return pagePainted(host) ? clock.nsecsElapsed() / 1e6 : -1;
    };
    auto viewer = [&]() -> double {
        QElapsedTimer clock;
        clock.start();
        ScreenHost host(Route::StudyMaterial, QVariantMap{{"sourceUrl", url}, {"type", "pdf"}, {"title", "Handbook"}},
                        size);
        return pagePainted(host) ? clock.nsecsElapsed() / 1e6 : -1;
    };
    bare();
    viewer();
    QList<double> bareMs, firstMs, cachedMs, firstRatio, cachedRatio;
    for (int i = 0; i < runs; ++i) {
        DocumentCache::forget(url);
        const double b = bare(), f = viewer(), c = viewer();
        if (b <= 0 || f <= 0 || c <= 0) {
            std::fprintf(stderr, "A PDF page was not painted within 30 s\n");
            return 1;
        }
        bareMs << b;
        firstMs << f;
        cachedMs << c;
        firstRatio << f / b;
        cachedRatio << c / b;
    }
    std::printf("PDF, 200 pages (%lld KiB), first page painted, median of %d interleaved runs:\n",
                qlonglong(pdf.size() / 1024), runs);
    std::printf("  bare PdfMultiPageView %7.1f ms\n", median(bareMs));
    std::printf("  in-app viewer, cached %7.1f ms   ratio %.2fx %s (goal <= 1.5x)\n", median(cachedMs),
                median(cachedRatio), qPrintable(spread(cachedRatio)));
    std::printf("  in-app viewer, download first %7.1f ms   ratio %.2fx %s\n", median(firstMs), median(firstRatio),
                qPrintable(spread(firstRatio)));

    // The web viewer, one fresh process per run.
    const QString page = dir.filePath("page.html");
    {
        QFile out(page);
        out.open(QIODevice::WriteOnly);
        out.write("<!doctype html><html><head><title>Course guide</title></head><body style=\"font-family:sans-serif\">"
                  "<h1>Course guide</h1><p>Welcome to the course. Read the chapters in order.</p></body></html>");
    }
    const QString self = QCoreApplication::applicationFilePath();
    runChild(self, "bare", page);
    runChild(self, "warm", page);
    QList<double> bareWeb, warmFirst, coldFirst, secondWeb, warmRatio, coldRatio, secondRatio, warmMiB, coldMiB,
        extraMiB, browserRatio, browserExtraMiB;
    for (int i = 0; i < runs; ++i) {
        const QList<double> b = runChild(self, "bare", page), w = runChild(self, "warm", page),
                            c = runChild(self, "cold", page), s = runChild(self, "browser", page);
        if (b.size() != 1 || w.size() != 3 || c.size() != 3 || s.size() != 3) {
            std::fprintf(stderr, "A web page was not shown\n");
            return 1;
        }
        bareWeb << b[0];
        warmMiB << w[0];
        coldMiB << c[0];
        extraMiB << w[0] - c[0];
        warmFirst << w[1];
        coldFirst << c[1];
        warmRatio << w[1] / b[0];
        coldRatio << c[1] / b[0];
        secondWeb << c[2];
        secondRatio << c[2] / c[1];
        browserRatio << s[1] / b[0];
        browserExtraMiB << s[0] - c[0];
    }
    std::printf("Web viewer, fresh processes, median of %d interleaved runs:\n", runs);
    std::printf("  bare WebEngineView, page shown from main() %7.1f ms\n", median(bareWeb));
    std::printf("  study material page, first open after My Courses idled %7.1f ms   ratio %.2fx %s (goal <= 0.6x)\n",
                median(warmFirst), median(warmRatio), qPrintable(spread(warmRatio)));
    std::printf("  the same without the web engine warm-up %7.1f ms   ratio %.2fx %s\n", median(coldFirst),
                median(coldRatio), qPrintable(spread(coldRatio)));
    std::printf("  second open %7.1f ms   second / first without warm-up %.2fx %s (goal <= 0.5x)\n", median(secondWeb),
                median(secondRatio), qPrintable(spread(secondRatio)));
    std::printf("  idle on My Courses, the process and the web engine's helpers (PSS): %.1f MiB warmed, %.1f MiB "
                "without   warm-up costs %+.1f MiB %s (goal <= +30 MiB)\n",
                median(warmMiB), median(coldMiB), median(extraMiB), qPrintable(spread(extraMiB)));
    std::printf("  for reference, not done by the app: the browser side started too while idle: first open ratio %.2fx "
                "%s, idle %+.1f MiB %s\n",
                median(browserRatio), qPrintable(spread(browserRatio)), median(browserExtraMiB),
                qPrintable(spread(browserExtraMiB)));
    return QmlWarningRule::exitCode(0);
}
