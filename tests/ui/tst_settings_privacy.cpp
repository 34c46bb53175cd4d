/*
 * Runs the settings screen, the privacy policy page and the sign-in screen's policy link against a
 * fake HTTP backend. Each test builds its FakeBackend first and passes the base URL to TestEnv, so
 * the environment is gone before the server it points at. The screens are then hosted at a fixed
 * size, their items are looked up by object name, and results that come through the event loop are
 * waited for. Navigator, Theme and StoreRegistry are shared by the tests, so init() resets the
 * route and cleanup() the package information.
 */
#include "auth/sign_in_controller.h"
#include "fake_backend.h"
#include "platform/package_info.h"
#include "profile/privacy_policy_controller.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/settings.module.h"
#include "test_support.h"
#include "theme/theme.h"
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
using Reply = FakeBackend::Reply;

// The test recognises the loaded page by this title, which the web view reports back. It goes into
// the markup unescaped, so it must hold no HTML characters.
Reply page(const QByteArray &title)
{
    return FakeBackend::html("<head><title>" + title + "</title></head><body><p>We keep little.</p></body>");
}

QByteArray parametersWithPolicy(const FakeBackend &backend)
{
    return "{\"PrivacyPolicyUrl\":\"" + backend.baseUrl().toUtf8() + "/pages/privacy\"}";
}
} // namespace

// The settings screen (dark theme, version) and the privacy policy page in the real web engine.
class TestSettingsPrivacy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init() { Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses); }
    // Qt Test runs this after a failed test too, so the version faked in versionRow() can't leak
    // into the next one.
    void cleanup() { PackageInfo::setForTests(std::nullopt); }

    // The switch changes the theme at once, and the choice is there after a restart.
    void darkThemeSwitch()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        Theme::instance()->follow(StoreRegistry::instance().settingsState());
        QVERIFY(!Theme::instance()->dark());
        {
            // The block closes this window before the stores restart, so the second window below
            // has to take its state from what was stored.
            ScreenHost host("profile/Setting.qml", QSize(649, 800));
            QVERIFY2(host.screen(), qPrintable(host.error()));
            QQuickItem *toggle = findItem(host.screen(), "darkThemeSwitch");
            QVERIFY(!toggle->property("checked").toBool());
            QTest::mouseClick(&host.window(), Qt::LeftButton, {},
                              toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
            QVERIFY(waitFor([] { return Theme::instance()->dark(); }, 2000));
            QVERIFY(toggle->property("checked").toBool());
        }
        env.restartStores();
        // Fetched again, as the pointer and the theme's connection from before the restart may
        // belong to the old state.
        SettingsState *settings = StoreRegistry::instance().settingsState();
        Theme::instance()->follow(settings);
        QCOMPARE(awaitTask(settings->checkTheme()), std::optional<bool>(true));
        QVERIFY(Theme::instance()->dark());
        ScreenHost host("profile/Setting.qml", QSize(649, 800));
        QVERIFY(waitFor([&] { return findItem(host.screen(), "darkThemeSwitch")->property("checked").toBool(); }));

        // And back off.
        QQuickItem *toggle = findItem(host.screen(), "darkThemeSwitch");
        QTest::mouseClick(&host.window(), Qt::LeftButton, {},
                          toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
        QVERIFY(waitFor([] { return !Theme::instance()->dark(); }, 2000));
        // An absent key would give an empty optional and fail here, so switching off has to store
        // an explicit false.
        QCOMPARE(env.preferences()->getBool("is_dark_theme"), std::optional<bool>(false));
    }

    // The about card appears with the package information: "v", a blank, the version.
    void versionRow()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        PackageInfo::setForTests(PackageInfo{"com.example", "1.2.3", "42"});
        ScreenHost host("profile/Setting.qml", QSize(1100, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QQuickItem *about = findItem(host.screen(), "aboutHeading");
        // The heading has to be hidden first and appear while events run, so this check must stay
        // directly behind the building of the screen.
        QVERIFY(!about->isVisible());
        QVERIFY(waitFor([&] { return about->isVisible(); }));
        QCOMPARE(about->property("text").toString(), QString("About Quillbrook LMS"));
        QCOMPARE(findItem(host.screen(), "versionText")->property("text").toString(), QString("v 1.2.3"));
        QCOMPARE(findItem(host.screen(), "themeHeading")->property("text").toString(), QString("Theme Settings"));
    }

    // The page loads in the web view of each platform; without an address only the spinner shows.
    void privacyPolicyPage_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("withAddress");
        QTest::newRow("linux: desktop view") << "linux" << true;
        QTest::newRow("android: embedded view") << "android" << true;
        QTest::newRow("linux: no address") << "linux" << false;
        QTest::newRow("ios: no address") << "ios" << false;
    }
    void privacyPolicyPage()
    {
        QFETCH(QString, platform);
        QFETCH(bool, withAddress);
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), platform);
        // {} leaves the key out, so the rows without an address test a missing value, not an empty
        // one.
        Reply parameters = FakeBackend::payload(withAddress ? parametersWithPolicy(backend) : "{}");
        // Holds the address back for 300 ms, so the spinner is checked before the page can have
        // started to load.
        parameters.delayMs = 300;
        backend.on("GET", "/systemparameters", parameters);
        backend.on("GET", "/pages/privacy", page("Our privacy policy"));

        ScreenHost host("profile/PrivacyPolicy.qml", QSize(900, 700));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        auto *controller =
            qobject_cast<PrivacyPolicyController *>(host.screen()->property("controller").value<QObject *>());
        QCOMPARE(controller->desktopView(), platform == "linux");
        QVERIFY(findItem(host.screen(), "privacySpinner")->isVisible());
        if (!withAddress) {
            QVERIFY(waitFor([&] { return !backend.requestsTo("/systemparameters").isEmpty(); }));
            // Absence shows only after the reply had time to arrive: 600 ms is twice its delay.
            runEventsFor(600);
            QVERIFY(findItem(host.screen(), "privacySpinner")->isVisible());
            QQuickItem *view = findItem(host.screen(), "privacyWebView");
            // Both a view that was not created and one that is hidden will do.
            QVERIFY(!view || !view->isVisible());
            QVERIFY(backend.requestsTo("/pages/privacy").isEmpty());
            return;
        }
        // Starting the web engine and loading the page can take much longer than a QML update,
        // hence the limit of 30 seconds.
        QVERIFY(waitFor(
            [&] {
                QQuickItem *view = findItem(host.screen(), "privacyWebView");
                return view && view->property("title").toString() == "Our privacy policy";
            },
            30000));
        QVERIFY(!findItem(host.screen(), "privacySpinner")->isVisible());
        QCOMPARE(backend.requestsTo("/pages/privacy").size(), 1);
        QCOMPARE(host.screen()->property("title").toString(), QString("Privacy Policy"));
    }

    // The sign-in screen's link: the privacy policy screen, or the web view sheet on macOS.
    void signInLink_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("linux") << "linux" << false;
        QTest::newRow("windows") << "windows" << false;
        QTest::newRow("android") << "android" << false;
        QTest::newRow("macos") << "macos" << true;
    }
    void signInLink()
    {
        QFETCH(QString, platform);
        QFETCH(bool, sheet);
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), platform);
        backend.on("GET", "/systemparameters", FakeBackend::payload(parametersWithPolicy(backend)));
        Navigator::instance()->pushNamedAndRemoveAll(Route::SignInWithEmail);
        SignInController controller;
        // Connected before start(), so no request for the sheet can be missed.
        QSignalSpy sheets(&controller, &SignInController::webViewSheetRequested);
        controller.start();
        QVERIFY(waitFor([&] { return controller.showPrivacyPolicy(); }));
        controller.openPrivacyPolicy();
        // On macOS the stack must stay on the sign-in screen and one signal carries the address;
        // elsewhere the route changes and no signal comes.
        QCOMPARE(Navigator::instance()->currentScreen(), sheet ? QString("SignInWithEmail") : QString("PrivacyPolicy"));
        QCOMPARE(sheets.size(), sheet ? 1 : 0);
        if (sheet)
            QCOMPARE(sheets[0][0].toString(), backend.baseUrl() + "/pages/privacy");
    }
};

LMS_WEB_ENGINE_TEST_MAIN(TestSettingsPrivacy)
#include "tst_settings_privacy.moc"
