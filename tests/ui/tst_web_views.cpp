#include "fake_backend.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "test_support.h"
#include <QGuiApplication>
#include <QQuickStyle>
#include <QTcpServer>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {

// One of the pages that show a backend address in a web view, opened at `address`, with the
// view it loads into.
struct WebPage
{
    std::unique_ptr<ScreenHost> host;
    QObject *view = nullptr;
};

WebPage openPage(const QString &page, const QString &address)
{
    WebPage out;
    if (page == "exam") {
        out.host = std::make_unique<ScreenHost>("content/ExamContentView.qml", QSize(800, 600),
                                                QVariantMap{{"redirectUrl", address}, {"title", "Exam"}});
        if (out.host->screen())
            waitFor([&] { return (out.view = out.host->screen()->property("viewer").value<QObject *>()) != nullptr; });
    } else if (page == "material") {
        out.host = std::make_unique<ScreenHost>("content/StudyMaterialContentView.qml", QSize(800, 600),
                                                QVariantMap{{"sourceUrl", address}, {"type", "web"}, {"title", "M"}});
        if (out.host->screen())
            waitFor([&] { return (out.view = out.host->screen()->property("viewer").value<QObject *>()) != nullptr; });
    } else if (page == "video") {
        out.host = std::make_unique<ScreenHost>("content/WebviewVideoPlayerPage.qml", QSize(800, 600),
                                                QVariantMap{{"viewUrl", address}, {"title", "Video"}});
        if (out.host->screen())
            out.view = out.host->screen()->property("view").value<QObject *>();
    } else if (page == "privacy") {
        out.host = std::make_unique<ScreenHost>("profile/PrivacyPolicy.qml", QSize(800, 600));
        if (out.host->screen())
            waitFor([&] { return (out.view = out.host->screen()->property("view").value<QObject *>()) != nullptr; });
    } else if (page == "sheet") {
        out.host = std::make_unique<ScreenHost>("components/WebViewSheetLauncher.qml", QSize(800, 600));
        if (out.host->screen()) {
            QMetaObject::invokeMethod(out.host->screen(), "launch", Q_ARG(QVariant, address));
            waitFor(
                [&] { return (out.view = findItem(out.host->window().contentItem(), "webViewSheetView")) != nullptr; });
        }
    }
    return out;
}

QQuickItem *errorView(QObject *view)
{
    return findItem(qobject_cast<QQuickItem *>(view), "webPageError");
}
} // namespace

// The web views of the exam, study material, video and privacy policy pages and the macOS sheet,
// in the real web engine: what they agree to load and where they let a page go.
class TestWebViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<TestEnv> env;

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        backend = std::make_unique<FakeBackend>();
        env = std::make_unique<TestEnv>(backend->baseUrl(), "linux");
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
    }
    void cleanup()
    {
        env.reset();
        backend.reset();
    }

    // A start address the policy refuses is never handed to the engine: the page shows its
    // error view, as for a page that cannot be reached. Every view reads no local files from
    // local pages and launches no outside program for an unknown scheme.
    void startAddress_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("address"); // %1: the backend's base
        QTest::addColumn<bool>("loads");
        QTest::newRow("exam, file") << "exam"
                                    << "file:///etc/" << false;
        QTest::newRow("exam, plain http to another host") << "exam"
                                                          << "http://example.test/exam" << false;
        QTest::newRow("exam, the backend's page") << "exam"
                                                  << "%1/pages/page" << true;
        QTest::newRow("material, view-source") << "material"
                                               << "view-source:%1/pages/page" << false;
        QTest::newRow("material, javascript") << "material"
                                              << "javascript:document.title='ran'" << false;
        QTest::newRow("video, file") << "video"
                                     << "file:///etc/passwd" << false;
        QTest::newRow("video, data") << "video"
                                     << "data:text/html,<title>ran</title>" << false;
        QTest::newRow("privacy, view-source") << "privacy"
                                              << "view-source:%1/pages/page" << false;
        QTest::newRow("privacy, the backend's page") << "privacy"
                                                     << "%1/pages/page" << true;
        QTest::newRow("sheet, file") << "sheet"
                                     << "file:///etc/" << false;
        QTest::newRow("sheet, user-info") << "sheet"
                                          << "http://user:pw@127.0.0.1:1/x" << false;
    }
    void startAddress()
    {
        QFETCH(QString, page);
        QFETCH(QString, address);
        QFETCH(bool, loads);
        address.replace("%1", backend->baseUrl());
        backend->on("GET", "/pages/page", FakeBackend::html("<head><title>The page</title></head><body>Text</body>"));
        backend->on("GET", "/systemparameters", FakeBackend::payloadOf({{"PrivacyPolicyUrl", address.toStdString()}}));
        WebPage opened = openPage(page, address);
        QVERIFY2(opened.host->screen(), qPrintable(opened.host->error()));
        QVERIFY(opened.view);

        QObject *settings = opened.view->property("settings").value<QObject *>();
        QCOMPARE(settings->property("localContentCanAccessFileUrls").toBool(), false);
        const QMetaProperty policy =
            settings->metaObject()->property(settings->metaObject()->indexOfProperty("unknownUrlSchemePolicy"));
        QCOMPARE(policy.enumerator().valueToKey(settings->property("unknownUrlSchemePolicy").toInt()),
                 "DisallowUnknownUrlSchemes");

        if (loads) {
            QVERIFY(waitFor([&] { return opened.view->property("title").toString() == "The page"; }, 30000));
            QVERIFY(!errorView(opened.view)->isVisible());
            return;
        }
        QQuickItem *error = errorView(opened.view);
        QVERIFY(waitFor([&] { return error->isVisible(); }));
        QCOMPARE(findItem(error, "webPageErrorText")->property("text").toString(),
                 QString("This page could not be loaded."));
        runEventsFor(1500);
        QCOMPARE(opened.view->property("url").toUrl(), QUrl());
        QVERIFY(opened.view->property("title").toString() != "ran");
        QVERIFY(backend->requestsTo("/pages/page").isEmpty());
    }

    // A page that cannot be reached shows the same error view.
    void unreachablePage()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        WebPage opened = openPage("exam", QString("http://127.0.0.1:%1/exam").arg(port));
        QVERIFY(opened.view);
        QVERIFY(waitFor([&] { return errorView(opened.view)->isVisible(); }, 30000));
    }

    // An admitted page cannot take the view, or one of its frames, where the policy refuses:
    // "localhost." reaches this machine's server, but is not an address the policy admits.
    void navigationsAreChecked()
    {
        const QString port = QString::number(QUrl(backend->baseUrl()).port());
        const QByteArray refused = "http://localhost.:" + port.toUtf8();
        backend->on(
            "GET", "/pages/start",
            FakeBackend::html(
                "<head><title>Start</title></head><body><iframe src=\"" + refused
                + "/framed\"></iframe>"
                  "<a id=\"next\" href=\""
                + refused
                + "/second\">next</a><script>"
                  "setTimeout(function() { document.getElementById('next').click(); document.title = 'Tried'; },"
                  " 300);</script></body>"));
        backend->on("GET", "/framed", FakeBackend::html("<body>framed</body>"));
        backend->on("GET", "/second", FakeBackend::html("<head><title>Second</title></head>"));
        WebPage opened = openPage("exam", backend->baseUrl() + "/pages/start");
        QVERIFY(opened.view);
        QVERIFY(waitFor([&] { return opened.view->property("title").toString() == "Tried"; }, 30000));
        runEventsFor(1500);
        QVERIFY(backend->requestsTo("/framed").isEmpty());
        QVERIFY(backend->requestsTo("/second").isEmpty());
        QCOMPARE(opened.view->property("url").toString(), backend->baseUrl() + "/pages/start");
        QCOMPARE(opened.view->property("title").toString(), QString("Tried"));
        QVERIFY(!errorView(opened.view)->isVisible());
    }
};

LMS_WEB_ENGINE_TEST_MAIN(TestWebViews)
#include "tst_web_views.moc"
