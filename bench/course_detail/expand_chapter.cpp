// Opens the course detail screen against a FakeBackend whose one chapter holds 2,000 contents,
// then opens and closes that chapter. Every event the UI thread handles is timed in thread CPU
// time (with the basic render loop a frame's polish, sync and render are one event too), and the
// longest one during each expansion is that expansion's worst frame of work.
#include "bench_support.h"
#include "course_detail/course_detail_controller.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "screen_host.h"
#include "store/content.module.h"
#include "test_support.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickStyle>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// Times (UI-thread CPU time) every outermost event delivery of the UI thread. Other threads (the
// network's, the workers') deliver events through here too, at the same time: they pass untimed.
class TimedApp : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;
    double worstMs = 0;
    QString worstEvent;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        if (m_depth > 0) {
            ++m_depth;
            const bool r = QGuiApplication::notify(receiver, event);
            --m_depth;
            return r;
        }
        ++m_depth;
        const double start = threadCpuMs();
        const int type = event->type();
        const bool r = QGuiApplication::notify(receiver, event);
        const double ms = threadCpuMs() - start;
        if (ms > worstMs) {
            worstMs = ms;
            worstEvent = QString::number(type);
        }
        --m_depth;
        return r;
    }

private:
    int m_depth = 0;
};

QByteArray bigChapter(int count)
{
    static const char *kinds[] = {"recordedvideos", "studymaterial", "liveclass", "exam"};
    QByteArray children;
    for (int i = 0; i < count; ++i)
        children += QByteArray(i ? "," : "") + R"({"id":")" + QByteArray::number(10000 + i) + R"(","title":"Content )"
            + QByteArray::number(i) + R"(","type":")" + kinds[i % 4]
            + R"(","viewBy":"Student","isContentAvailableForDemo":false,"availableFrom":"2025-01-01T10:00:00Z",)"
              R"("availableTo":null,"sequence":)"
            + QByteArray::number(i) + R"(,"data":{"url":"x"},"extraProperties":{}})";
    return R"({"id":"110","type":"directory","title":"Big chapter","data":{"children":[)" + children + "]}}";
}

struct Stats
{
    QList<double> worst;
    // With goals (a median and a worst of at most so many ms), prints them and whether they are met.
    void print(const char *label, double medianGoal = 0, double worstGoal = 0) const
    {
        QList<double> s = worst;
        std::sort(s.begin(), s.end());
        const double median = s[s.size() / 2];
        std::printf("%-34s runs %2lld  median %6.2f ms  p90 %6.2f ms  worst %6.2f ms", label, qlonglong(s.size()),
                    median, s[s.size() * 9 / 10], s.last());
        if (medianGoal > 0)
            std::printf("  (goal: median <= %.0f ms, worst <= %.0f ms: %s)", medianGoal, worstGoal,
                        median <= medianGoal && s.last() <= worstGoal ? "met" : "NOT met");
        std::printf("\n");
    }
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    TimedApp app(argc, argv);
    // Any warning the QML engine prints fails the run.
    QmlWarningRule::installForProgram();
    // As shipped: developer output is off in release builds.
    QLoggingCategory::setFilterRules("quillbrook*=false");
    QQuickStyle::setStyle("Material");
    const int count = 2000, runs = 30;

    FakeBackend backend;
    TestEnv env(backend.baseUrl());
    backend.on(
        "GET", "/productvariant/pv-1",
        FakeBackend::payload(
            R"({"productVariantID":"pv-1","productVariantTitle":"Bench","productVariantItems":[{"id":"100","title":"Tab"}]})"));
    backend.on(
        "GET", "/content/100",
        FakeBackend::payload(
            R"({"id":"100","type":"directory","data":{"children":[{"id":"110","type":"directory","title":"Big chapter"},)"
            R"({"id":"120","type":"directory","title":"Next chapter"}]}})"));
    backend.on("GET", "/content/110", FakeBackend::payload(bigChapter(count)));

    ScreenHost host(Route::Course, QString("pv-1"), QSize(1100, 760));
    QQuickItem *page = host.screen();
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(host.error()));
        return 1;
    }
    auto *controller = page->findChild<CourseDetailController *>();
    QDeadlineTimer ready(10000);
    while (controller->loadState() != CourseDetailController::LoadState::Loaded && !ready.hasExpired())
        pump(20);
    if (controller->loadState() != CourseDetailController::LoadState::Loaded) {
        std::fprintf(stderr, "the chapter list did not load\n");
        return 1;
    }
    ContentState *contents = StoreRegistry::instance().contentState();

    // Warm-up: fetch the chapter once, create the row delegates once.
    controller->setChapterExpanded(0, true);
    while (controller->rows()->rowCount() < count && !ready.hasExpired())
        pump(20);
    pump(300); // the rows' first frame compiles their components
    controller->setChapterExpanded(0, false);
    pump(200);

    {
        // The row list alone, without the view.
        const double start = threadCpuMs();
        const ChapterRows rows = chapterContentList(contents->contentCache().value(110), contents->contentCache());
        std::printf("chapter rows built in %.2f ms (%lld rows)\n", threadCpuMs() - start,
                    qlonglong(rows.contents.size()));
        // What a fetched chapter costs besides its rows, both now off the UI thread but the copy.
        const double copyStart = threadCpuMs();
        const ContentModel copy = contents->contentCache().value(110);
        const double copied = threadCpuMs() - copyStart;
        const double jsonStart = threadCpuMs();
        const Json saved = copy.toJson();
        std::printf("chapter copied in %.2f ms, its saved copy's JSON made in %.2f ms\n", copied,
                    threadCpuMs() - jsonStart);
    }
    Stats cached, fetched;
    for (int i = 0; i < runs; ++i) {
        // From the shared cache: the rows appear in the same event as the tap.
        app.worstMs = 0;
        QMetaObject::invokeMethod(
            controller, [&] { controller->setChapterExpanded(0, true); }, Qt::QueuedConnection);
        pump(250);
        cached.worst << app.worstMs;
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf("run %d cached %.2f ms (event type %s)\n", i, app.worstMs, qPrintable(app.worstEvent));
        controller->setChapterExpanded(0, false);
        pump(100);

        // After a pull-to-refresh: skeleton first, then the backend's 2,000 children.
        contents->removeCachedContent(110);
        app.worstMs = 0;
        QMetaObject::invokeMethod(
            controller, [&] { controller->setChapterExpanded(0, true); }, Qt::QueuedConnection);
        QDeadlineTimer done(5000);
        while (controller->rows()->rowCount() < count && !done.hasExpired())
            pump(10);
        pump(150);
        fetched.worst << app.worstMs;
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf("run %d fetched %.2f ms (event type %s)\n", i, app.worstMs, qPrintable(app.worstEvent));
        controller->setChapterExpanded(0, false);
        pump(100);
    }
    std::printf("Expanding a chapter of %d contents (worst UI-thread event or frame per expansion)\n", count);
    // A frame at 60 Hz is 16 ms.
    cached.print("from the shared cache", 8, 16);
    fetched.print("fetched (reply read on a worker)");
    return QmlWarningRule::exitCode(0);
}
