/*
 * Tests how study material and exam rows fetch their content and what they open with it. The row
 * items are first run alone, with spies on the navigator and on their own signals; later tests
 * render the rows and viewer pages. setUpEnv() chooses the platform, which decides between in-app
 * PDF viewer, web view and macOS sheet, so it runs before the item or screen is made. Document
 * cache, URL opener, toasts and keep-awake are process-wide and are put back to a known state
 * around each test. main() starts a private session bus before the application, for the screen
 * saver check.
 */
#include "components/toaster.h"
#include "components/url_launcher.h"
#include "content/exam_item.h"
#include "content/study_material_item.h"
#include "fake_backend.h"
#include "net/document_cache.h"
#include "platform/device_services.h"
#include "private_session_bus.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "test_support.h"
#include <QBuffer>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

namespace {
// Collects the addresses passed to the opener; global because recordLaunch() is a free function
// with no object to write to.
QStringList g_launched;
bool recordLaunch(const QString &url)
{
    g_launched << url;
    return true;
}

// A PDF of `pages` pages, as QPdfWriter writes it.
QByteArray makePdf(int pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends painter and writer before the buffer is read: the PDF is completed
        // only then, and earlier data would lack its end.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            // The writer begins with a page of its own, so 12 pages take 11 calls.
            if (page > 0)
                writer.newPage();
            painter.drawText(200, 200, QString("Page %1").arg(page + 1));
        }
    }
    return buffer.data();
}

// The body goes out byte for byte as given. The content type says PDF even for a 404 or plain
// text, so it gives no hint that the file is unusable.
FakeBackend::Reply file(const QByteArray &body, int status = 200)
{
    FakeBackend::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers = {{"Content-Type", "application/pdf"}};
    return reply;
}

// A discarded Json stands for "leave the member out", which differs from sending an empty object:
// {} is a service without a provider, no member is no service at all.
Json material(const Json &data, const Json &service = {{"serviceProvider", "Internal"}})
{
    Json content = {{"id", "21"}, {"type", "StudyMaterial"}, {"title", "Handbook"}, {"data", data}};
    if (!service.is_discarded())
        content["externalService"] = service;
    return content;
}

// A null title leaves the member out, so the row has no title at all instead of an empty one.
ContentModel row(const char *id, const char *type, const Json &title = "Handbook")
{
    Json json = {{"id", id}, {"type", type}};
    if (!title.is_null())
        json["title"] = title;
    return ContentModel::fromJson(json);
}

// The desktop's screen saver, as far as keep-awake uses it: it hands out a handle per Inhibit
// and takes it back with UnInhibit.
class ScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Handles given out and not yet returned; empty means that nothing holds the screen saver off.
    QList<uint> held;
public slots:
    // Slot names and argument types become the D-Bus method that callers look up, so they cannot
    // be renamed freely. Handles start at 1.
    uint Inhibit(const QString &, const QString &)
    {
        held << ++m_next;
        return m_next;
    }
    // An unknown handle changes nothing.
    void UnInhibit(uint cookie) { held.removeAll(cookie); }

private:
    uint m_next = 0;
};

} // namespace

// The study material and exam rows (what a fetched material opens, by platform and kind; the
// exam's two actions), their viewer pages (the PDF viewer with its cache, the web view, the
// download button, keep-awake) and the choice sheet.
class TestCourseMaterials : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<TestEnv> env;
    // One folder for the whole class; init() empties the documents inside it between tests.
    QTemporaryDir cacheDir;

    void setUpEnv(const QString &platform)
    {
        // Ends the old environment before the next is built. Assigning alone would construct the
        // new one first, and the two would overlap.
        env.reset();
        env = std::make_unique<TestEnv>(backend->baseUrl(), platform);
        // Changes a copy of the configuration in force and sets it back, so that only the two
        // viewer addresses differ from what the environment set up.
        AppConfig config = AppConfig::current();
        config.officeViewerUrl = "https://office.example.test";
        config.pdfViewerUrl = "https://pdf.example.test";
        AppConfig::setCurrent(config);
        env->signIn(R"({"id":"42","firstName":"Ada"})");
    }
    QString pdfUrl(const QString &name = "handbook.pdf") const { return backend->baseUrl() + "/files/" + name; }

private slots:
    void init()
    {
        backend = std::make_unique<FakeBackend>();
        ToastHost::instance()->clearHistory();
        // A known starting screen: failure tests check that it is still the current one.
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        DocumentCache::setFolderForTests(cacheDir.path() + "/documents");
        // Removed after the folder has been redirected, so that it is the test's folder that goes,
        // and no test finds a document downloaded by an earlier one.
        QDir(cacheDir.path() + "/documents").removeRecursively();
        g_launched.clear();
        // A tap on download is recorded instead of opening a browser on the machine.
        UrlLauncher::setOpenerForTests(recordLaunch);
        // The default platform; tests that need another call setUpEnv() again.
        setUpEnv("linux");
    }
    void cleanup()
    {
        env.reset();
        backend.reset();
        // The flag belongs to a process-wide object, so it is cleared here even when a test
        // stopped half-way.
        DeviceServices::instance()->setKeepAwake(false);
    }

    // What a fetched material's members mean: the download flag's text forms, "VSS" and its
    // "viewUrl", a missing type.
    void readMaterial_data()
    {
        // Download is allowed by the boolean true or by the text in any case shown here, but not
        // by the number 1. The provider "VSS" is compared with its case and takes "viewUrl" alone:
        // without one the source is empty and does not fall back to "Source". A missing type reads
        // as empty text.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("service");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("download");
        QTest::addColumn<QString>("type");
        const QByteArray internal = R"({"serviceProvider":"Internal"})";
        QTest::newRow("download true") << QByteArray(R"({"Source":"s","AllowDownload":true,"Type":"pdf"})") << internal
                                       << "s" << true << "pdf";
        QTest::newRow("download TRUE text")
            << QByteArray(R"({"Source":"s","AllowDownload":"TRUE"})") << internal << "s" << true << "";
        QTest::newRow("download absent") << QByteArray(R"({"Source":"s"})") << internal << "s" << false << "";
        QTest::newRow("download 1") << QByteArray(R"({"Source":"s","AllowDownload":1})") << internal << "s" << false
                                    << "";
        QTest::newRow("download false") << QByteArray(R"({"Source":"s","AllowDownload":false})") << internal << "s"
                                        << false << "";
        QTest::newRow("VSS with viewUrl") << QByteArray(R"({"Source":"s","viewUrl":"v"})")
                                          << QByteArray(R"({"serviceProvider":"VSS"})") << "v" << false << "";
        QTest::newRow("VSS without viewUrl")
            << QByteArray(R"({"Source":"s"})") << QByteArray(R"({"serviceProvider":"VSS"})") << "" << false << "";
        QTest::newRow("other provider keeps Source")
            << QByteArray(R"({"Source":"s","viewUrl":"v"})") << QByteArray(R"({"serviceProvider":"vss"})") << "s"
            << false << "";
        QTest::newRow("no provider") << QByteArray(R"({"Source":"s"})") << QByteArray("{}") << "s" << false << "";
    }
    void readMaterial()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, service);
        // Both texts are built into a full content first, so the check covers the way from JSON
        // through the content model to the material.
        const StudyMaterial m = StudyMaterial::fromContent(
            ContentModel::fromJson(material(parseJson(data.toStdString()), parseJson(service.toStdString()))));
        QTEST(m.source, "source");
        QTEST(m.allowDownload, "download");
        QTEST(m.type, "type");
    }

    // The address the macOS sheet opens, and the one the viewer page loads: a viewer's page with
    // the source as its one parameter, or the source itself.
    void parseByType_data()
    {
        // Documents go to the office viewer in both columns, whatever the download flag. A PDF
        // gets the PDF viewer only in the sheet and only when it may not be downloaded; the page
        // loads its source directly. Other types and no type use the source. The case of the type
        // does not matter.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("download");
        QTest::addColumn<QString>("sheet"); // "office", "pdf" or "source"
        QTest::addColumn<QString>("page");
        QTest::newRow("document") << "document" << false << "office"
                                  << "office";
        QTest::newRow("Document, downloadable") << "Document" << true << "office"
                                                << "office";
        QTest::newRow("pdf") << "pdf" << false << "pdf"
                             << "source";
        QTest::newRow("PDF") << "PDF" << false << "pdf"
                             << "source";
        QTest::newRow("pdf, downloadable") << "pdf" << true << "source"
                                           << "source";
        QTest::newRow("web page") << "web" << false << "source"
                                  << "source";
        QTest::newRow("no type") << "" << false << "source"
                                 << "source";
    }
    void parseByType()
    {
        QFETCH(QString, type);
        QFETCH(bool, download);
        QFETCH(QString, sheet);
        QFETCH(QString, page);
        // Holds a blank and an ampersand, so the viewer forms differ clearly from the source,
        // which has to come back unaltered in the source case.
        const QString src = "https://files.example.test/a b.pdf?x=1&y=2";
        // Builds the expected address with viewerAddress() itself; whether that encodes correctly
        // is the business of the viewerAddress() test.
        const auto expected = [&](const QString &kind) {
            if (kind == "office")
                return StudyMaterialItem::viewerAddress("https://office.example.test", "/op/embed.aspx", "src", src);
            if (kind == "pdf")
                return StudyMaterialItem::viewerAddress("https://pdf.example.test", "/pdf_application/web/viewer.html",
                                                        "pdfUrl", src);
            return src;
        };
        QCOMPARE(StudyMaterialItem::parseByType(src, type, download), expected(sheet));
        QCOMPARE(StudyMaterialViewController::parseByType(src, type), expected(page));
    }

    // The document's address stays whole inside the viewer's one parameter, whatever it holds:
    // the viewer decodes it back to the exact address, and nothing of it reaches the viewer's
    // own query or fragment.
    void viewerAddress_data()
    {
        // Each row has characters that mean something in a URL. In "already encoded" the percent
        // signs must be encoded again, %20 becoming %2520, so that decoding once gives back the
        // text as it was and not a blank.
        QTest::addColumn<QString>("document");
        QTest::newRow("plain") << "https://files.example.test/h.pdf";
        QTest::newRow("ampersand and equals") << "https://f.test/h.pdf?a=1&download=true&zoom=200";
        QTest::newRow("fragment") << "https://f.test/h.pdf#page=3";
        QTest::newRow("question mark in the path") << "https://f.test/what?.pdf?x=?";
        QTest::newRow("blanks") << "https://f.test/my notes/week 1.pdf";
        QTest::newRow("plus") << "https://f.test/c++ notes.pdf?q=a+b";
        QTest::newRow("already encoded") << "https://f.test/a%20b%26c.pdf?sig=x%2By%3D";
        QTest::newRow("non-ASCII") << "https://f.test/Übung Ä.pdf";
        QTest::newRow("a viewer parameter smuggled in") << "x&src=https://evil.test/e.pdf#pdfUrl=y";
    }
    void viewerAddress()
    {
        QFETCH(QString, document);
        const QString address =
            StudyMaterialItem::viewerAddress("https://office.example.test", "/op/embed.aspx", "src", document);
        // Strict mode refuses characters that should have been encoded, where the default mode
        // would repair them and hide the mistake.
        const QUrl url(address, QUrl::StrictMode);
        QVERIFY2(url.isValid(), qPrintable(address));
        QCOMPARE(url.host(), QString("office.example.test"));
        QCOMPARE(url.path(), QString("/op/embed.aspx"));
        QVERIFY(!url.hasFragment());
        const QUrlQuery query(url);
        // An ampersand left bare in the document would split the value and give a second item.
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(query.queryItemValue("src", QUrl::FullyDecoded), document);
        // As a form decoder reads it ("+" as a blank): the same address.
        QString formValue = url.query(QUrl::FullyEncoded).mid(QString("src=").size());
        // Blanks are put in before percent decoding, the order a form decoder uses. A plus from
        // the document survives only when sent as %2B: "c++ notes" left bare would come back with
        // blanks in place of its pluses.
        formValue.replace('+', ' ');
        QCOMPARE(QUrl::fromPercentEncoding(formValue.toUtf8()), document);
    }

    // A tap by platform: always a fresh fetch, then the viewer page with the material (or, on
    // macOS, the sheet's address); the row's title goes to the page.
    void studyMaterialTap_data()
    {
        // Only Android with a PDF, in any case, uses the in-app viewer. A sheet address is given
        // for macOS alone, and the test takes it as the sign that no page may be pushed.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("pdfViewer");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("linux pdf") << "linux"
                                   << "pdf" << false << "";
        QTest::newRow("windows PDF") << "windows"
                                     << "PDF" << false << "";
        QTest::newRow("android PDF") << "android"
                                     << "PDF" << true << "";
        QTest::newRow("android document") << "android"
                                          << "document" << false << "";
        QTest::newRow("ios pdf") << "ios"
                                 << "pdf" << false << "";
        QTest::newRow("macos pdf")
            << "macos"
            << "pdf" << false
            << "https://pdf.example.test/pdf_application/web/viewer.html?pdfUrl=https%3A%2F%2Ff.test%2Fh.pdf";
        QTest::newRow("macos document") << "macos"
                                        << "document" << false
                                        << "https://office.example.test/op/embed.aspx?src=https%3A%2F%2Ff.test%2Fh.pdf";
    }
    void studyMaterialTap()
    {
        QFETCH(QString, platform);
        QFETCH(QString, type);
        QFETCH(QString, sheet);
        // Replaces the environment from init(), so it has to come before the item is made.
        setUpEnv(platform);
        backend->on(
            "GET", "/content/21",
            FakeBackend::payloadOf(material({{"Source", "https://f.test/h.pdf"}, {"Type", type.toStdString()}})));
        StudyMaterialItem item;
        item.setContent(row("21", "studymaterial", "Row title"));
        // Both spies are attached before the first tap, so that they see all that the two taps
        // cause.
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        QSignalSpy sheets(&item, &StudyMaterialItem::launchUrlInSheet);
        awaitTask(item.performAction());
        awaitTask(item.performAction());
        // Two taps, two requests: the first answer is not kept for the second tap.
        QCOMPARE(backend->requestsTo("/content/21").size(), 2);
        QVERIFY(!item.isLoading());
        QVERIFY(ToastHost::instance()->history().isEmpty());
        if (!sheet.isEmpty()) {
            QCOMPARE(pushes.size(), 0);
            QCOMPARE(sheets.size(), 2);
            QCOMPARE(sheets[0][0].toString(), sheet);
            return;
        }
        QCOMPARE(sheets.size(), 0);
        QCOMPARE(Navigator::instance()->currentScreen(), QString("StudyMaterialContentView"));
        // The second argument of the signal is the map of properties for the new page.
        const QVariantMap props = pushes[0][1].toMap();
        QCOMPARE(props["sourceUrl"].toString(), QString("https://f.test/h.pdf"));
        QCOMPARE(props["type"].toString(), type);
        QCOMPARE(props["allowDownload"].toBool(), false);
        // The fetched content is titled "Handbook", so this shows that the title comes from the
        // row.
        QCOMPARE(props["title"].toString(), QString("Row title"));
        // The pushed properties are handed to a page controller by name, as the screen would get
        // them, to see which viewer it picks.
        StudyMaterialViewController page;
        page.setProperty("sourceUrl", props["sourceUrl"]);
        page.setProperty("type", props["type"]);
        QTEST(page.pdfViewer(), "pdfViewer");
    }

    // Failures end the spinner; only a refused fetch or a content without `data` says so.
    void studyMaterialFailures_data()
    {
        // 0 is a refused fetch, 1 a list where the data object belongs, 2 a content without
        // "externalService".
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("fetch refused") << 0 << QStringList{"Content access not allowed"};
        QTest::newRow("data not a map") << 1 << QStringList{"Content access not allowed"};
        QTest::newRow("no external service") << 2 << QStringList{};
    }
    void studyMaterialFailures()
    {
        QFETCH(int, kind);
        // Kind 2 passes a discarded value, which material() leaves out. The other kinds send a
        // service with no provider in it, so that the missing service is not what fails them.
        Json content = material({{"Source", "s"}}, kind == 2 ? Json(Json::value_t::discarded) : Json{{"a", 1}});
        if (kind == 1)
            content["data"] = Json::array({1});
        backend->on("GET", "/content/21",
                    kind == 0 ? FakeBackend::error(403, "\"E\"", "no") : FakeBackend::payloadOf(content));
        StudyMaterialItem item;
        item.setContent(row("21", "studymaterial"));
        awaitTask(item.performAction());
        QVERIFY(!item.isLoading());
        QTEST(ToastHost::instance()->history(), "toasts");
        // No page was opened in any of the three cases.
        QCOMPARE(Navigator::instance()->currentScreen(), QString("MyCourses"));
    }

    // The exam's two actions: the action is the only query parameter, the page gets the
    // redirect address and the row's title, the choice sheet is told to close; on macOS the
    // sheet's address instead, and the choice sheet stays.
    void examActions_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("action");
        QTest::newRow("attempt") << "linux" << ExamItem::kAttempt;
        QTest::newRow("results") << "android" << ExamItem::kViewResults;
        QTest::newRow("macos attempt") << "macos" << ExamItem::kAttempt;
    }
    void examActions()
    {
        QFETCH(QString, platform);
        QFETCH(QString, action);
        setUpEnv(platform);
        backend->on("GET", "/content/31",
                    FakeBackend::payloadOf(
                        {{"id", "31"}, {"type", "Exam"}, {"data", {{"redirectUrl", "https://exam.test/go"}}}}));
        ExamItem item;
        // Json() is null, so the row has no title and the page is expected to get an empty one.
        item.setContent(row("31", "exam", Json()));
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        QSignalSpy closes(&item, &ExamItem::closeChoiceSheet);
        QSignalSpy sheets(&item, &ExamItem::launchUrlInSheet);
        awaitTask(item.performAction(action));
        const auto sent = backend->requestsTo("/content/31");
        QCOMPARE(sent.size(), 1);
        // The whole query is compared, so an additional parameter would fail the test too.
        QCOMPARE(sent[0].query.toString(), "action=" + action);
        QVERIFY(!item.isLoading());
        if (platform == "macos") {
            QCOMPARE(sheets.size(), 1);
            QCOMPARE(sheets[0][0].toString(), QString("https://exam.test/go"));
            QCOMPARE(closes.size(), 0);
            QCOMPARE(pushes.size(), 0);
            return;
        }
        QCOMPARE(closes.size(), 1);
        QCOMPARE(Navigator::instance()->currentScreen(), QString("ExamContentView"));
        QCOMPARE(pushes[0][1].toMap()["redirectUrl"].toString(), QString("https://exam.test/go"));
        QCOMPARE(pushes[0][1].toMap()["title"].toString(), QString(""));
    }

    // The choice sheet as drawn: a tap opens it, a refused exam leaves it open with the toast,
    // and the next choice that works closes it and opens the exam's page.
    void examChoiceSheet()
    {
        // The first choice is to fail; the reply is exchanged further down, once the failure has
        // been seen.
        backend->on("GET", "/content/31", FakeBackend::error(500, "E", "down"));
        // Loads the row's QML by itself, with the content as its initial property, instead of a
        // whole screen by route.
        ScreenHost host("content/ExamRow.qml", QSize(649, 400), {{"content", QVariant::fromValue(row("31", "exam"))}});
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QCOMPARE(host.screen()->property("text").toString(), QString("Handbook"));
        QCOMPARE(findItem(host.screen(), "contentSubtitle")->property("text").toString(), QString("Exam"));
        // Emits the signal directly, so the test does not depend on where the row lies in the
        // window.
        QVERIFY(QMetaObject::invokeMethod(host.screen(), "clicked"));
        // Searched as a QObject, because a popup is not an item and would not be found as one.
        QObject *sheet = host.screen()->findChild<QObject *>("examChoiceSheet");
        QVERIFY(sheet);
        // "opened" turns true only after the opening animation, so the buttons are looked up in a
        // sheet that is fully there.
        QVERIFY(waitFor([&] { return sheet->property("opened").toBool(); }));
        // The content of an open popup hangs in the window's overlay, not below the row, so the
        // search starts at the window.
        QQuickItem *attempt = findItem(host.window().contentItem(), "examAttempt");
        QVERIFY(attempt);
        QVERIFY(QMetaObject::invokeMethod(attempt, "clicked"));
        QVERIFY(waitFor([&] { return ToastHost::instance()->history() == QStringList{"Content access not allowed"}; }));
        // "visible" is still true: the refusal has not closed the sheet, and a second choice can
        // be made from it.
        QVERIFY(sheet->property("visible").toBool());
        QCOMPARE(Navigator::instance()->currentScreen(), QString("MyCourses"));

        backend->on("GET", "/content/31",
                    FakeBackend::payloadOf({{"id", "31"}, {"data", {{"redirectUrl", "https://exam.test/r"}}}}));
        QQuickItem *results = findItem(host.window().contentItem(), "examViewResults");
        QVERIFY(QMetaObject::invokeMethod(results, "clicked"));
        QVERIFY(waitFor([&] { return Navigator::instance()->currentScreen() == "ExamContentView"; }));
        // Closing may be animated, so the sheet can stay visible for a moment after the page has
        // been opened.
        QVERIFY(waitFor([&] { return !sheet->property("visible").toBool(); }));
        // last(), because the refused attempt is the first request in the list.
        QCOMPARE(backend->requestsTo("/content/31").last().query.toString(), QString("action=view_testwise_report"));
    }

    // The in-app PDF viewer on a generated file: the page count shows, the second open reads
    // the cached copy without a second download.
    void pdfViewerCaches()
    {
        // The in-app viewer is used on Android only.
        setUpEnv("android");
        backend->on("GET", "/files/handbook.pdf", file(makePdf(12)));
        // The host is destroyed at the end of each pass, so the second pass opens a new screen and
        // can have the document only from the cache.
        for (int open = 0; open < 2; ++open) {
            ScreenHost host(Route::StudyMaterial,
                            QVariantMap{{"sourceUrl", pdfUrl()}, {"type", "PDF"}, {"title", "Handbook"}},
                            QSize(649, 800));
            QVERIFY2(host.screen(), qPrintable(host.error()));
            QQuickItem *viewer = nullptr;
            // The viewer may appear after the screen itself, so the lambda stores it on the first
            // success and the later lines use that pointer.
            QVERIFY(waitFor([&] { return (viewer = findItem(host.screen(), "pdfViewer")) != nullptr; }));
            QVERIFY2(waitFor([&] { return viewer->property("pageCount").toInt() == 12; }),
                     qPrintable(QString("open %1: %2 pages").arg(open).arg(viewer->property("pageCount").toInt())));
            QVERIFY(
                waitFor([&] { return findItem(viewer, "pdfPageNumber")->property("text").toString() == "1 / 12"; }));
            QVERIFY(!findItem(viewer, "pdfError")->isVisible());
        }
        // The pages are drawn at the viewer's width, and the number follows the scrolling.
        ScreenHost host(Route::StudyMaterial,
                        QVariantMap{{"sourceUrl", pdfUrl()}, {"type", "pdf"}, {"title", "Handbook"}}, QSize(649, 800));
        QQuickItem *pages = nullptr;
        QVERIFY(waitFor([&] { return (pages = findItem(host.screen(), "pdfPages")) && pages->isVisible(); }));
        QQuickItem *image = nullptr;
        // The list can be visible before a page has been drawn, so the image is waited for
        // separately.
        QVERIFY(waitFor([&] { return (image = renderedPdfPage(pages)) != nullptr; }));
        QCOMPARE(image->width(), pages->width());
        // sourceSize is the size the page is rendered at: equal to the shown width, so the page is
        // not scaled up from a smaller picture.
        QCOMPARE(image->property("sourceSize").toSize().width(), qRound(pages->width()));
        QVERIFY(QMetaObject::invokeMethod(pages, "positionViewAtEnd"));
        QVERIFY(waitFor(
            [&] { return findItem(host.screen(), "pdfPageNumber")->property("text").toString() == "12 / 12"; }));
        // Three openings in all, and the type in another case on the last, still make one
        // download.
        QCOMPARE(backend->requestsTo("/files/handbook.pdf").size(), 1);
    }

    // A file that cannot be had or read shows "Error reading file."; a cut-off download is never
    // kept, and an unreadable copy leaves the cache so the next open downloads again.
    void pdfViewerErrors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("404") << 0;
        QTest::newRow("not a PDF") << 1;
        QTest::newRow("cut off half-way") << 2;
    }
    void pdfViewerErrors()
    {
        QFETCH(int, kind);
        setUpEnv("android");
        // Kind 0 is refused by status, kind 1 arrives whole with status 200 but cannot be read,
        // and kind 2 starts as a proper PDF of 30 pages.
        FakeBackend::Reply reply = kind == 0 ? file("missing", 404)
            : kind == 1                      ? file("this is no pdf")
                                             : file(makePdf(30));
        // The cut is taken from the size of the finished body, so it falls half-way whatever the
        // size the writer produced.
        if (kind == 2)
            reply.truncateAt = reply.body.size() / 2;
        backend->on("GET", "/files/broken.pdf", reply);
        ScreenHost host(Route::StudyMaterial,
                        QVariantMap{{"sourceUrl", pdfUrl("broken.pdf")}, {"type", "pdf"}, {"title", "Broken"}},
                        QSize(649, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QQuickItem *viewer = nullptr;
        QVERIFY(waitFor([&] { return (viewer = findItem(host.screen(), "pdfViewer")) != nullptr; }));
        QVERIFY(waitFor([&] { return findItem(viewer, "pdfError")->isVisible(); }));
        QVERIFY(!findItem(viewer, "pdfPages")->isVisible());
        // The cache path is derived from the address, so this looks exactly where the next opening
        // would look. It has to be empty for all three kinds.
        QVERIFY(!QFile::exists(DocumentCache::pathFor(pdfUrl("broken.pdf"))));
    }

    // Elsewhere the page loads the web view with the page address; the download button shows
    // only where downloads are allowed and hands the source to the desktop.
    void webViewerAndDownload()
    {
        const QString source = backend->baseUrl() + "/docs/syllabus.docx";
        ScreenHost host(
            Route::StudyMaterial,
            QVariantMap{{"sourceUrl", source}, {"type", "document"}, {"allowDownload", true}, {"title", "Syllabus"}},
            QSize(649, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QObject *view = nullptr;
        // The web view is handed out through the screen's "viewer" property and may be null at
        // first.
        QVERIFY(waitFor([&] { return (view = host.screen()->property("viewer").value<QObject *>()) != nullptr; }));
        QCOMPARE(
            view->property("url").toUrl(),
            QUrl(StudyMaterialItem::viewerAddress("https://office.example.test", "/op/embed.aspx", "src", source)));
        QCOMPARE(view->property("backgroundColor").value<QColor>(), QColor(0xEB, 0xEB, 0xEB));
        QQuickItem *download = findItem(host.screen(), "downloadButton");
        QVERIFY(download->isVisible());
        QVERIFY(QMetaObject::invokeMethod(download, "clicked"));
        // The opener gets the document's own address, not the office viewer's page around it.
        QCOMPARE(g_launched, QStringList{source});

        // "allowDownload" is left out here, which has to mean no.
        ScreenHost noDownload(Route::StudyMaterial,
                              QVariantMap{{"sourceUrl", source}, {"type", "web"}, {"title", "Page"}}, QSize(649, 800));
        QVERIFY(!findItem(noDownload.screen(), "downloadButton")->isVisible());
    }

    // Keep-awake is on while the page is open and always off after it closes, also when it was
    // on before; on this desktop the screen saver is held off meanwhile and released after.
    void keepAwake()
    {
        ScreenSaver saver;
        // A named connection of its own makes the screen saver a separate client on the bus, apart
        // from the default connection of the process.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "screen-saver-side");
        // Evaluated in order and stopped at the first failure, so the object is exported only
        // under a name that was obtained. When one step fails, the flag checks below still run.
        const bool haveBus = bus.isConnected() && bus.registerService("org.freedesktop.ScreenSaver")
            && bus.registerObject("/org/freedesktop/ScreenSaver", &saver, QDBusConnection::ExportAllSlots);
        for (const bool onBefore : {false, true}) {
            // The second pass starts with the flag already on, to see that closing the page clears
            // it and does not restore the earlier value.
            DeviceServices::instance()->setKeepAwake(onBefore);
            {
                // The inner scope closes the page at its end, which is the event the checks after
                // it are about.
                ScreenHost host(Route::StudyMaterial, QVariantMap{{"sourceUrl", "about:blank"}, {"type", "web"}},
                                QSize(649, 800));
                QVERIFY(DeviceServices::instance()->keepAwake());
                if (haveBus)
                    QVERIFY(waitFor([&] { return saver.held.size() == 1; }));
            }
            QVERIFY(!DeviceServices::instance()->keepAwake());
            if (haveBus)
                QVERIFY(waitFor([&] { return saver.held.isEmpty(); }));
        }
        // Skipped only now, after the part that needs no bus has been checked.
        if (!haveBus)
            QSKIP("no session bus: the screen saver part was not checked");
        bus.unregisterService("org.freedesktop.ScreenSaver");
        QDBusConnection::disconnectFromBus("screen-saver-side");
    }

    // A row that goes away while its fetch runs leaves nothing behind.
    void closedMidRequest()
    {
        FakeBackend::Reply slow = FakeBackend::payloadOf(material({{"Source", "s"}}));
        // Leaves time to delete both objects between the request and its answer.
        slow.delayMs = 300;
        backend->on("GET", "/content/21", slow);
        backend->on("GET", "/content/31", slow);
        // Plain pointers, so that the test decides the moment of deletion.
        auto *materialItem = new StudyMaterialItem;
        materialItem->setContent(row("21", "studymaterial"));
        // tap() and choose() start the fetch without handing out a task to await, as a tap in the
        // row does.
        materialItem->tap();
        auto *exam = new ExamItem;
        exam->setContent(row("31", "exam"));
        exam->choose(ExamItem::kAttempt);
        // Both requests must be under way before the deletion, or there would be nothing to
        // interrupt.
        QVERIFY(waitFor([&] { return backend->requests().size() == 2; }));
        delete materialItem;
        delete exam;
        // Twice the reply's delay, so both answers arrive while the loop runs. Anything still tied
        // to the deleted items would act now, by a toast, a new screen or a crash.
        runEventsFor(600);
        QCOMPARE(Navigator::instance()->currentScreen(), QString("MyCourses"));
        QVERIFY(ToastHost::instance()->history().isEmpty());
    }
};

// The web engine needs shared GL contexts before the application object, as the app sets them;
// the session bus of the test is started before anything reads its address.
int main(int argc, char **argv)
{
    // Chromium refuses to start its sandbox as root, so the engine is told to do without it in
    // that case. It reads the variable when it starts, hence the setting ahead of everything else.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Outside the block below, so the bus outlives the application and the test object, which may
    // still use it while they are destroyed.
    PrivateSessionBus bus;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Declared outside the block, because the application is gone before the value is returned.
    int result;
    {
        QGuiApplication app(argc, argv);
        // Made after the application and therefore destroyed before it.
        TestCourseMaterials test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QmlWarningRule::exec(&test, argc, argv);
    }
    return result;
}
#include "tst_course_materials.moc"
