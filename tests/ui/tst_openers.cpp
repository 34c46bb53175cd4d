/*
 * Feeds addresses through the three callers that open links and compares what arrives at a
 * recording opener with what each table row expects. A row of openers_data() names the caller, the
 * address and whether it should be opened. openers() then builds a new fake backend and
 * environment, plants the address where that caller reads it, presses the control and compares
 * g_opened with a list of one address or none. The list and the toast history outlive a row, so
 * init() must empty them before the next one.
 */
#include "components/toaster.h"
#include "components/url_launcher.h"
#include "fake_backend.h"
#include "models/content_model.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "test_support.h"
#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin is not pulled in by the linker unless something refers to it;
// this reference makes its types available to the scenes.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
QStringList g_opened;
// Reports success for each address, so a row that expects nothing opened passes only if the
// address was stopped before this call.
bool recordOpen(const QString &url)
{
    g_opened << url;
    return true;
}

} // namespace

// What the app hands the desktop to open: the live class's joining address, the study
// material's download button (pressed on their drawn screens) and the update prompt's button.
// Only an address the policy admits reaches the desktop; a refused one fails as an address the
// desktop could not open does: silently, the screen as it was.
class TestOpeners : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        // Installed once, ahead of the first row, so that no press in these tests starts a real
        // browser or viewer.
        UrlLauncher::setOpenerForTests(recordOpen);
    }
    void init()
    {
        // QtTest runs init() before each data row, not just once per test function, so rows cannot
        // see each other's addresses.
        g_opened.clear();
        ToastHost::instance()->clearHistory();
    }

    void openers_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("address"); // %1: the backend's base
        QTest::addColumn<bool>("opened");
        // The comparison is on the whole string, so the query "?pwd=x" has to arrive unchanged as
        // well.
        QTest::newRow("live class, https") << "live class"
                                           << "https://meet.example.test/j/1?pwd=x" << true;
        QTest::newRow("live class, custom scheme") << "live class"
                                                   << "zoommtg://zoom.us/join?confno=1" << false;
        QTest::newRow("live class, file") << "live class"
                                          << "file:///usr/bin/xterm" << false;
        QTest::newRow("live class, user-info") << "live class"
                                               << "https://u:p@meet.example.test/j/1" << false;
        // Together with the "plain http" row below, this shows that http is judged by its host:
        // the backend's own base is admitted, files.example.test is not.
        QTest::newRow("download, loopback http") << "download"
                                                 << "%1/files/a.pdf" << true;
        QTest::newRow("download, smb") << "download"
                                       << "smb://server/share/a.pdf" << false;
        QTest::newRow("download, plain http") << "download"
                                              << "http://files.example.test/a.pdf" << false;
        QTest::newRow("update, https") << "update"
                                       << "https://store.example.test/app" << true;
        QTest::newRow("update, store scheme") << "update"
                                              << "market://details?id=app" << false;
        QTest::newRow("update, javascript") << "update"
                                            << "javascript:alert(1)" << false;
    }
    void openers()
    {
        QFETCH(QString, caller);
        QFETCH(QString, address);
        QFETCH(bool, opened);
        FakeBackend backend;
        // Rows without a %1 pass through untouched; arg() would print a warning for them.
        address.replace("%1", backend.baseUrl());
        // The update rows run as android because the version and address they serve are the
        // Android ones.
        TestEnv env(backend.baseUrl(), caller == "update" ? "android" : "linux");
        env.signIn(R"({"id":"42","firstName":"Ada"})");
        // Comparing whole lists also catches an address that is opened twice.
        const QStringList expected = opened ? QStringList{address} : QStringList{};

        if (caller == "live class") {
            Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
            backend.on("GET", "/content/31",
                       FakeBackend::payloadOf({{"id", "31"},
                                               {"type", "LiveClass"},
                                               {"title", "Algebra live"},
                                               {"data", {{"joining_Url", address.toStdString()}}}}));
            // This model carries no joining address. It is found only in the reply for
            // /content/31, so the press has to fetch the content before anything can be opened.
            const ContentModel content =
                ContentModel::fromJson({{"id", "31"}, {"type", "liveclass"}, {"title", "Algebra live"}});
            ScreenHost host("content/LiveClassRow.qml", QSize(600, 80), {{"content", QVariant::fromValue(content)}});
            QVERIFY2(host.screen(), qPrintable(host.error()));
            QVERIFY(QMetaObject::invokeMethod(host.screen(), "clicked"));
            // Wait for the request first: before it, a refused row already has an empty list and a
            // hidden spinner, and the next check would pass without having tested anything.
            QVERIFY(waitFor([&] { return !backend.requestsTo("/content/31").isEmpty(); }));
            // Opened: the spinner holds a moment; refused: it ends at once, without a message.
            QQuickItem *spinner = findItem(host.screen(), "liveClassSpinner");
            QVERIFY(waitFor([&] { return g_opened == expected && spinner->isVisible() == opened; }, 1000));
            QVERIFY(waitFor([&] { return !spinner->isVisible(); }, 3000));
            QVERIFY(ToastHost::instance()->history().isEmpty());
        } else if (caller == "download") {
            ScreenHost host("content/StudyMaterialContentView.qml", QSize(649, 600),
                            {{"sourceUrl", address}, {"type", "web"}, {"allowDownload", true}, {"title", "Handbook"}});
            QVERIFY2(host.screen(), qPrintable(host.error()));
            QQuickItem *download = findItem(host.screen(), "downloadButton");
            QVERIFY(download->isVisible());
            QVERIFY(QMetaObject::invokeMethod(download, "clicked"));
            // There is no waiting here: the click handler has to call the opener before
            // invokeMethod returns.
            QCOMPARE(g_opened, expected);
            QVERIFY(ToastHost::instance()->history().isEmpty());
            QCOMPARE(host.screen()->property("title").toString(), QString("Handbook"));
        } else {
            backend.on("GET", "/systemparameters",
                       FakeBackend::payloadOf(
                           {{"AndroidAppVersion", "9.9.9"}, {"AndroidAppUpdateUrl", address.toStdString()}}));
            Navigator::instance()->pushNamedAndRemoveAll(Route::Splash);
            ScreenHost host(Route::Splash, QVariant(), QSize(400, 800));
            QVERIFY2(host.screen(), qPrintable(host.error()));
            QQuickItem *scene = host.window().contentItem();
            // The button appears some time after the screen is made, and the [0] on the next line
            // needs a list that is not empty.
            QTRY_COMPARE(visibleItems(scene, "updateButton").size(), 1);
            QVERIFY(QMetaObject::invokeMethod(visibleItems(scene, "updateButton")[0], "clicked"));
            QCOMPARE(g_opened, expected);
            // The prompt stays as it was, whatever the outcome.
            runEventsFor(100);
            QCOMPARE(visibleItems(scene, "updateButton").size(), 1);
            QCOMPARE(Navigator::instance()->currentScreen(), QString("Splash"));
        }
    }
};

LMS_WEB_ENGINE_TEST_MAIN(TestOpeners)
#include "tst_openers.moc"
