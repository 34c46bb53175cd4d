/*
 * Loads the real Main.qml once per account and checks where signing in ends. accounts_data gives
 * each row a user, the expected screen stack and the expected toast; accounts then builds a new
 * server, environment and engine for that row. Navigator and ToastHost are singletons that outlive
 * a row, so the toast history is cleared by hand and the test waits for the sign-in screen before
 * it types.
 */
#include "components/toaster.h"
#include "demo_session.h"
#include "qml_warning_rule.h"
#include "router/navigator.h"
#include "test_support.h"
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

// The whole app against the demo backend: splash, sign-in screen, and where each account lands.
class TestE2ESignIn : public QObject
{
    Q_OBJECT

    static QQuickItem *item(QQuickWindow *window, const char *name) { return window->findChild<QQuickItem *>(name); }
    // Types into a field and presses a button the way the student does, through the items.
    static void type(QQuickItem *field, const QString &text)
    {
        QVERIFY(field);
        QMetaObject::invokeMethod(field, "forceActiveFocus");
        // Setting the property sends no key events, so this works even when the window is not
        // active.
        field->setProperty("text", text);
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    // The screens column is the whole stack, not just the top page. In the toast column an empty
    // string checks nothing, "*" expects one toast with whatever text, and other values must match
    // the history exactly.
    void accounts_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<QString>("toast");
        QTest::newRow("student reaches My Courses") << "student" << QStringList{"MyCourses"} << "";
        QTest::newRow("teacher is refused")
            << "teacher" << QStringList{"SignInWithEmail"} << "Incorrect user credential provided";
        QTest::newRow("device limit opens the device list")
            << "devices" << QStringList{"SignInWithEmail", "DevicesList"} << "*";
        QTest::newRow("unverified e-mail opens the code screen") << "newmail" << QStringList{"ForgetPassword"} << "";
        QTest::newRow("unverified phone opens the code screen") << "newphone" << QStringList{"ForgetPassword"} << "";
        QTest::newRow("pending form opens the form") << "form" << QStringList{"SignInWithEmail", "DynamicForm"} << "";
    }
    void accounts()
    {
        QFETCH(QString, user);
        demo::DemoSettings settings;
        settings.echo = false;
        demo::DemoServer server(settings);
        QVERIFY(server.listen());
        TestEnv env(server.baseUrl());
        useDemoKeys(settings);
        ToastHost::instance()->clearHistory();

        // Declared after server and env, so the engine and its QML objects are destroyed before
        // the backend and preferences they use.
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        engine.load(QUrl("qrc:/qt/qml/Quillbrook/Main.qml"));
        // value(0) gives null when Main.qml failed to load and there is no root object, which the
        // next check reports.
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(window);
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentScreen(), QString("SignInWithEmail"), 10000);
        QTRY_VERIFY(item(window, "loginButton"));
        // The backend's theme colours reach the preference store on the way.
        QVERIFY(env.preferences()->containsKey("primaryColor"));
        QTRY_VERIFY(item(window, "privacyPolicy") && item(window, "privacyPolicy")->isVisible());

        type(item(window, "loginName"), user);
        type(item(window, "password"), "demo1234");
        QMetaObject::invokeMethod(item(window, "loginButton"), "clicked");

        QFETCH(QStringList, screens);
        // For "devices" the list must lie on top of the sign-in screen, while for "student" My
        // Courses must be alone, with sign-in gone from the stack.
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->screens(), screens, 10000);
        QFETCH(QString, toast);
        if (toast == "*")
            QTRY_COMPARE(ToastHost::instance()->history().size(), 1);
        else if (!toast.isEmpty())
            QTRY_COMPARE(ToastHost::instance()->history(), QStringList{toast});
        // LMS_E2E_SHOTS=DIR (under Xvfb) keeps a picture of where each account landed.
        if (const QString shots = qEnvironmentVariable("LMS_E2E_SHOTS"); !shots.isEmpty()) {
            runEventsFor(1500);
            window->grabWindow().save(shots + "/sign-in-" + user + ".png");
        }
        // A completed sign-in must also have stored the session.
        if (user == "student") {
            QVERIFY(env.preferences()->containsKey("token"));
            QVERIFY(env.preferences()->containsKey("auth_user"));
        }
    }
};

LMS_QUICK_TEST_MAIN(TestE2ESignIn)
#include "tst_e2e_sign_in.moc"
