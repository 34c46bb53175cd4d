/*
 * Runs the complete Main.qml and follows accounts through device removal, verification and
 * password reset until they are signed in. These flows change the backend's data, and one stops
 * the backend, so init gives each test its own server, environment and engine, and cleanup
 * destroys them. The helpers find visible items by object name and set properties or emit signals
 * on them, without mouse or key events. Progress is read from the navigator's screen list and the
 * toast history.
 */
#include "components/toaster.h"
#include "demo_session.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "test_support.h"
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

// The whole app against the demo backend, as the students who could not get in: the one at the
// device limit, the unverified one, and the one who forgot the password.
class TestE2EDevicesRecovery : public QObject
{
    Q_OBJECT

    std::unique_ptr<demo::DemoServer> server;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QQmlApplicationEngine> engine;
    // The engine's root object, so the engine deletes it. Valid from init until cleanup.
    QQuickWindow *window = nullptr;

    QQuickItem *shown(const char *name, int index = 0) const
    {
        // value() returns null for an index past the end, so a missing item can be tested like any
        // pointer.
        return visibleItems(window->contentItem(), name).value(index);
    }
    // Sets the text in one step, without key events. It does not wait for the field, so the caller
    // must know that it is on screen.
    void type(const char *name, const QString &text)
    {
        QQuickItem *field = shown(name);
        QVERIFY2(field, name);
        QMetaObject::invokeMethod(field, "forceActiveFocus");
        field->setProperty("text", text);
    }
    void press(const char *name, int index = 0)
    {
        QTRY_VERIFY2(shown(name, index), name);
        // Emits the button's signal directly, so position and enabled state play no part. The item
        // is looked up anew after the wait.
        QMetaObject::invokeMethod(shown(name, index), "clicked");
    }
    // LMS_E2E_SHOTS=DIR (under Xvfb) keeps pictures of the screens on the way.
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("LMS_E2E_SHOTS");
        // Without the folder there is no delay either, so ordinary runs lose no time here.
        if (dir.isEmpty())
            return;
        runEventsFor(1200);
        window->grabWindow().save(dir + "/" + name + ".png");
    }
    // Returns right after the press. The outcome differs by account, so each test waits for its
    // own.
    void signIn(const QString &user, const QString &password)
    {
        QTRY_VERIFY(shown("loginButton"));
        type("loginName", user);
        type("password", password);
        press("loginButton");
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        demo::DemoSettings settings;
        settings.echo = false;
        server = std::make_unique<demo::DemoServer>(settings);
        QVERIFY(server->listen());
        env = std::make_unique<TestEnv>(server->baseUrl());
        useDemoKeys(settings);
        // The toast host outlives a test, and some tests compare its whole history, so each has to
        // start with an empty one.
        ToastHost::instance()->clearHistory();
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath("qrc:/qt/qml");
        engine->load(QUrl("qrc:/qt/qml/Quillbrook/Main.qml"));
        // value(0) is null if Main.qml failed to load, and the check below then stops the test.
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().value(0));
        QVERIFY(window);
        // Start-up gets 10 seconds in place of the usual 5.
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentScreen(), QString("SignInWithEmail"), 10000);
    }
    void cleanup()
    {
        // The app goes first, while the environment and server it uses still exist. The server may
        // already be gone after backendStoppedMidWay, and resetting it again does nothing.
        engine.reset();
        env.reset();
        server.reset();
    }

    void deviceLimitedStudentFreesADevice()
    {
        signIn("devices", "demo1234");
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentScreen(), QString("DevicesList"), 10000);
        QTRY_COMPARE(visibleItems(window->contentItem(), "DeviceListItem").size(), 4);
        shot("devices-list");
        // The first row is the account's Android phone; this machine is a desktop.
        QCOMPARE(shown("deviceName")->property("text").toString(), QString("Maya's pixel"));
        // Index 0 presses the button of the first row, the phone. The list goes from four rows to
        // two because the reload also leaves out another device of a different platform.
        press("resetButton");
        // Reloaded with this platform's devices only: two desktops are left, so the screen stays.
        QTRY_COMPARE(visibleItems(window->contentItem(), "DeviceListItem").size(), 2);
        shot("devices-list-after-reset");
        press("backButton");
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("SignInWithEmail"));
        // Nothing is typed again, so this passes only if the sign-in screen kept the name and
        // password.
        press("loginButton");
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->screens(), QStringList{"MyCourses"}, 10000);
    }

    void unverifiedStudentsVerifyAndAreSignedIn_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("e-mail") << "newmail";
        QTest::newRow("phone") << "newphone";
    }
    void unverifiedStudentsVerifyAndAreSignedIn()
    {
        QFETCH(QString, user);
        signIn(user, "demo1234");
        // Verification uses the ForgetPassword screen, and as the only entry, so sign-in is no
        // longer beneath it.
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->screens(), QStringList{"ForgetPassword"}, 10000);
        QTRY_VERIFY(shown("codeField"));
        // Resending must be disabled at first. The button is checked for null before its property
        // is read.
        QTRY_VERIFY(shown("resendButton") && !shown("resendButton")->property("enabled").toBool());
        shot("verify-otp-" + user);
        type("codeField", "123456"); // the demo's code
        // No button is pressed: entering the full code submits it, and a verified student is
        // signed in without a second login.
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->screens(), QStringList{"MyCourses"}, 10000);
        // The whole history is compared, so a second toast would fail. The text must match the
        // app's message letter by letter.
        QCOMPARE(ToastHost::instance()->history(), QStringList{"User Verification Succesfully"});
    }

    void forgottenPasswordIsReset()
    {
        press("forgotPassword");
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("ForgetPassword"));
        QTRY_VERIFY(shown("emailField"));
        shot("forgot-password-email");
        type("emailField", "student@quillbrook.test");
        press("submitButton");
        QTRY_VERIFY(shown("codeField"));
        shot("forgot-password-code");
        // As in verification, the code is sent without a button and the next panel opens by
        // itself.
        type("codeField", "123456");
        QTRY_VERIFY(shown("newPasswordField"));
        shot("forgot-password-reset");
        type("newPasswordField", "n3w-pass");
        press("resetPasswordButton");
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->screens(), QStringList{"SignInWithEmail"}, 10000);
        QCOMPARE(ToastHost::instance()->history(), QStringList{"Password Reseted Succesfully"});
        // The old password must be refused before the new one is tried. The history already holds
        // the reset message, so the check below waits for a newer last entry.
        signIn("student", "demo1234");
        QTRY_COMPARE(ToastHost::instance()->history().last(), QString("Invalid username or password."));
        signIn("student", "n3w-pass");
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->screens(), QStringList{"MyCourses"}, 10000);
    }

    // The backend goes away mid-way: each screen offers a retry or a way back.
    void backendStoppedMidWay()
    {
        signIn("devices", "demo1234");
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentScreen(), QString("DevicesList"), 10000);
        QTRY_COMPARE(visibleItems(window->contentItem(), "DeviceListItem").size(), 4);
        // Destroys the server while the app is running, so the requests that follow find nothing
        // listening.
        server.reset(); // the backend stops
        press("resetButton");
        QTRY_VERIFY_WITH_TIMEOUT(shown("retryButton"), 10000);
        QVERIFY(shown("backButton"));
        shot("devices-connection-failed");
        press("backButton");
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("SignInWithEmail"));

        press("forgotPassword");
        QTRY_VERIFY(shown("emailField"));
        type("emailField", "student@quillbrook.test");
        press("submitButton");
        // The history was cleared in init and counts from there, so toasts from the device steps
        // are part of the 2.
        QTRY_COMPARE_WITH_TIMEOUT(ToastHost::instance()->history().size(), 2, 10000);
        // Both buttons must be back after the failure, so the student can try again or leave.
        QTRY_VERIFY(shown("submitButton") && shown("panelBackButton"));
        press("panelBackButton");
        QTRY_COMPARE(Navigator::instance()->screens(), QStringList{"SignInWithEmail"});
    }
};

LMS_QUICK_TEST_MAIN(TestE2EDevicesRecovery)
#include "tst_e2e_devices_recovery.moc"
