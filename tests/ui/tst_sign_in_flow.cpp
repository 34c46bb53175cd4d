/*
 * Drives the splash and sign-in controllers against scripted HTTP replies and checks where the app
 * ends up. A test first builds a FakeBackend and a TestEnv on its address, then scripts replies,
 * seeds stored preferences where a session is wanted, and only then starts a controller. Results
 * are read back from the shared Navigator stack, the ToastHost history, the store and the
 * backend's request log. Navigator and ToastHost outlive a single test, so tests that compare them
 * reset them before creating a controller. One test loads the real splash screen in a window; the
 * others need no scene.
 */
#include "accessibility.h"
#include "auth/sign_in_controller.h"
#include "auth/splash_controller.h"
#include "components/toaster.h"
#include "components/url_launcher.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "store/settings.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML module is registered only if something refers to its plugin class.
// Without this import the engine could not find the application's QML types when ScreenHost loads
// the splash.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

// The splash flow's decisions and the sign-in screen's routing, driven without rendering, and the
// update prompt as the splash draws it.
class TestSignInFlow : public QObject
{
    Q_OBJECT

    static constexpr const char *kUser = "{\"id\":\"u1\",\"username\":\"student\",\"firstName\":\"Sam\","
                                         "\"lastName\":\"Lee\",\"role\":\"Student\",\"productVariants\":[]}";

    // The argument is either one of two keywords or the JSON list itself. "failing" gives a 500
    // error, "absent" gives a 200 with a bare {} that does not go through FakeBackend::payload,
    // and other text such as "[]" is wrapped as a normal payload. Both abnormal cases are expected
    // to let a signed-in user through.
    static void scriptForms(FakeBackend &backend, const QString &forms)
    {
        if (forms == "failing")
            backend.on("POST", "/Form", FakeBackend::error(500, "1", "broken"));
        else if (forms == "absent")
            backend.on("POST", "/Form", FakeBackend::Reply{200, "{}"});
        else
            backend.on("POST", "/Form", FakeBackend::payload(forms.toUtf8()));
    }
    // Makes the login succeed and lets a later session check find the same user. The role is the
    // one thing that varies: "Teacher" gives a login that the backend accepts but the app is
    // expected to refuse.
    static void scriptSignIn(FakeBackend &backend, const QByteArray &role = "Student")
    {
        QByteArray user = kUser;
        // The quotes and the capital S matter: the username in kUser is "student", which this
        // case-sensitive replacement leaves alone, so only the role value changes.
        user.replace("\"Student\"", "\"" + role + "\"");
        backend.on("POST", "/user/login",
                   FakeBackend::payload(R"({"token":"t1","deviceToken":"d1","user":)" + user + "}"));
        // Must carry the same edited user as the login reply, or a session check after the login
        // would see another role.
        backend.on("GET", "/user/me", FakeBackend::payload(user));
    }
    // Leaves one screen on the stack and no toasts, so later comparisons can name the whole stack
    // and the whole history. Call it before the controller starts, as it would also wipe what the
    // controller has already done.
    static void resetNavigation(const QString &screen)
    {
        Navigator::instance()->pushNamedAndRemoveAll(screen);
        ToastHost::instance()->clearHistory();
    }

private slots:
    // Qt Quick Controls fixes its style when it is first loaded, so the choice has to come before
    // any screen is created.
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    // The columns describe the start situation and then the expected result. "screens" is the full
    // stack from bottom to top, so a lone "Splash" means the flow stopped there.
    void splashDecisions_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("parameters"); // payload of /systemparameters
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("forms"); // payload of /Form, "absent" or "failing"
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<QStringList>("screens");
        const QString version = QStringLiteral(LMS_VERSION);
        // arg() replaces both %1 markers with the one value, so the two platforms get the version
        // this test was built with and no prompt is due.
        const QString same = QString("{\"AndroidAppVersion\":\"%1\",\"IOSAppVersion\":\"%1\"}").arg(version);
        // Only Android gets an update address here. The iOS row therefore shows a prompt whose
        // update action is unavailable, which splashDecisions checks through canUpdate().
        const QString older = "{\"AndroidAppVersion\":\"0.9.0\",\"IOSAppVersion\":\"0.9.0\",\"AndroidAppUpdateUrl\":"
                              "\"https://store/app\"}";
        const QStringList signIn{"SignInWithEmail"}, courses{"MyCourses"};
        QTest::newRow("android, same version, signed out") << "android" << same << false << "[]" << false << signIn;
        QTest::newRow("android, other version") << "android" << older << false << "[]" << true << QStringList{"Splash"};
        // Signed in on purpose: the prompt has to win over a valid session, so the stack stays at
        // "Splash" instead of reaching "MyCourses".
        QTest::newRow("ios, other version") << "ios" << older << true << "[]" << true << QStringList{"Splash"};
        QTest::newRow("ios, no version parameter") << "ios"
                                                   << "{}" << false << "[]" << false << signIn;
        QTest::newRow("macos ignores versions") << "macos" << older << false << "[]" << false << signIn;
        QTest::newRow("windows ignores versions") << "windows" << older << true << "[]" << false << courses;
        QTest::newRow("signed in, no forms") << "linux"
                                             << "{}" << true << "[]" << false << courses;
        QTest::newRow("signed in, forms absent") << "linux"
                                                 << "{}" << true << "absent" << false << courses;
        QTest::newRow("signed in, forms failing") << "linux"
                                                  << "{}" << true << "failing" << false << courses;
        // Pending forms are opened above the splash instead of replacing it, hence two entries. An
        // empty, absent or failing list leads to "MyCourses" alone.
        QTest::newRow("signed in, two forms")
            << "linux"
            << "{}" << true << R"([{"id":"f1"},{"id":"f2"}])" << false << QStringList{"Splash", "DynamicForm"};
        // "broken" is a keyword, not a payload: splashDecisions turns it into a 500 reply. The
        // flow must still go on to sign-in when the parameters cannot be had.
        QTest::newRow("parameters failing") << "linux"
                                            << "broken" << false << "[]" << false << signIn;
    }
    // Runs one row from start to end. Platform, parameters, session and forms are all in place
    // before the controller exists, so the flow never sees a half-prepared environment.
    void splashDecisions()
    {
        QFETCH(QString, platform);
        QFETCH(QString, parameters);
        QFETCH(bool, signedIn);
        QFETCH(QString, forms);
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), platform);
        if (parameters == "broken")
            backend.on("GET", "/systemparameters", FakeBackend::error(500, "1", "down"));
        else
            backend.on("GET", "/systemparameters", FakeBackend::payload(parameters.toUtf8()));
        scriptForms(backend, forms);
        // A stored session consists of both the token and the user JSON. Signed-out rows leave the
        // two keys unset.
        if (signedIn) {
            env.preferences()->setString("token", "t");
            env.preferences()->setString("auth_user", kUser);
        }
        resetNavigation(Route::Splash);
        SplashController splash;
        // Waiting for the whole task means the flow has made its decision by the next line, so the
        // checks can compare at once instead of polling.
        awaitTask(splash.run());
        QTEST(splash.updatePromptVisible(), "prompt");
        QTEST(Navigator::instance()->screens(), "screens");
        if (splash.updatePromptVisible()) {
            // The store named in the text follows the platform: "playstore" for android,
            // "appstore" for the ios row, the only other one that prompts.
            QCOMPARE(splash.updatePromptText().contains(platform == "android" ? "playstore" : "appstore"), true);
            QCOMPARE(splash.canUpdate(), platform == "android"); // no iOS address given
        }
    }

    // The view asks for the flow on its first frame and again from a fallback timer.
    void splashFlowRunsOnce()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        FakeBackend::Reply parameters = FakeBackend::payload("{}");
        // The delay keeps the first run waiting for its reply while the second start() arrives.
        // With an instant reply the overlap under test might not occur.
        parameters.delayMs = 300;
        backend.on("GET", "/systemparameters", parameters);
        scriptForms(backend, "[]");
        env.preferences()->setString("token", "t");
        env.preferences()->setString("auth_user", kUser);
        resetNavigation(Route::Splash);
        SplashController splash;
        splash.start();
        splash.start();
        QTRY_COMPARE(Navigator::instance()->screens(), QStringList{"MyCourses"});
        // Reaching "MyCourses" only proves that one run finished. The extra 300 ms, as long as the
        // scripted delay, gives a second run time to show up in the request counts below.
        runEventsFor(300);
        QCOMPARE(backend.requestsTo("/systemparameters").size(), 1);
        QCOMPARE(backend.requestsTo("/Form").size(), 1);
    }

    // Theme arrives as a JSON string inside the JSON payload, which is why its quotes are escaped
    // twice. It names only PrimaryColor, so the stored secondary colour has to survive the update.
    void splashStoresThemeColours()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        PreferenceStore *prefs = env.preferences();
        prefs->setString("secondaryColor", "#00FF00");
        // A leftover parameter cache. If the flow answered from it, no request would be sent and
        // the count of one below would fail.
        prefs->setString("system_params", "{\"stale\":true}");
        backend.on("GET", "/systemparameters",
                   FakeBackend::payload("{\"Theme\":\"{\\\"PrimaryColor\\\":\\\"#123456\\\"}\"}"));
        resetNavigation(Route::Splash);
        SplashController splash;
        awaitTask(splash.run());
        QCOMPARE(prefs->getString("primaryColor"), QString("#123456"));
        QCOMPARE(prefs->getString("secondaryColor"), QString("#00FF00"));
        QCOMPARE(backend.requestsTo("/systemparameters").size(), 1); // the stale cache was reset
        // Polled because the settings store may take the new colour later than the preferences do.
        // The value is optional, so the expected side is spelled as an optional too.
        QTRY_COMPARE(StoreRegistry::instance().settingsState()->primaryColor, std::optional<QString>("#123456"));
    }

    void updateButtonOpensStoreAddress()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), "android");
        backend.on(
            "GET", "/systemparameters",
            FakeBackend::payload("{\"AndroidAppVersion\":\"9.9.9\",\"AndroidAppUpdateUrl\":\"https://store/app\"}"));
        // Static so that the lambda below can append to it without a capture. It keeps its content
        // between calls for the same reason and is cleared first.
        static QStringList opened;
        opened.clear();
        UrlLauncher::setOpenerForTests([](const QString &url) {
            opened << url;
            return true;
        });
        SplashController splash;
        awaitTask(splash.run());
        splash.openUpdate();
        // The opener is shared by the whole process. It is put back before the comparisons because
        // a failing QCOMPARE returns from the function and would leave the test opener installed.
        UrlLauncher::setOpenerForTests(nullptr);
        QCOMPARE(opened, QStringList{"https://store/app"});
        // Opening the store does not dismiss the prompt; the user comes back to the same blocked
        // splash.
        QVERIFY(splash.updatePromptVisible());
    }

    // The prompt drawn over the splash: its title and text on screen, "Update" named and holding
    // the focus, the splash going no further; macOS never shows it. The QML engine stays silent.
    void updatePromptIsDrawn_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("text"); // "" for no prompt
        QTest::newRow("android") << "android"
                                 << "Kindly update your application to latest from playstore.";
        QTest::newRow("ios") << "ios"
                             << "Kindly update your application to latest from appstore.";
        QTest::newRow("macos") << "macos"
                               << "";
    }
    void updatePromptIsDrawn()
    {
        QFETCH(QString, platform);
        QFETCH(QString, text);
        // Has to be set before the screen is created, since binding and type errors are reported
        // while it loads. The first alternative matches a message that points into a QML file,
        // such as "Splash.qml:12".
        QTest::failOnWarning(
            QRegularExpression(R"(\.qml:\d+|Cannot instantiate|Binding loop|TypeError|ReferenceError)"));
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), platform);
        // Both platforms get a version and an address, so the macOS row shows that the platform,
        // and not a missing parameter, suppresses the prompt.
        backend.on("GET", "/systemparameters",
                   FakeBackend::payload("{\"AndroidAppVersion\":\"9.9.9\",\"IOSAppVersion\":\"9.9.9\","
                                        "\"AndroidAppUpdateUrl\":\"https://store.test/a\","
                                        "\"IOSAppUpdateUrl\":\"https://store.test/i\"}"));
        resetNavigation(Route::Splash);
        ScreenHost host(Route::Splash, QVariant(), QSize(400, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QQuickItem *scene = host.window().contentItem();
        // Looks for visible text that matches exactly and gives a null result when there is none,
        // so it serves both the presence and the absence checks.
        auto label = [&](const QString &shownText) {
            return findByClass(scene, "QQuickText", [&](QQuickItem *i) {
                return i->isVisible() && i->property("text").toString() == shownText;
            });
        };
        // Waiting for the sign-in screen first makes the absence check meaningful: by then the
        // splash has decided, whereas an immediate check would pass before the parameters arrived.
        if (text.isEmpty()) {
            QTRY_COMPARE(Navigator::instance()->screens(), QStringList{"SignInWithEmail"});
            QVERIFY(!label("App is not up to date"));
            return;
        }
        QTRY_VERIFY(visibleItems(scene, "updateButton").size() == 1);
        QVERIFY(label("App is not up to date"));
        QVERIFY(label(text));
        QQuickItem *button = visibleItems(scene, "updateButton")[0];
        QCOMPARE(accessibleRole(button), QAccessible::Button);
        QCOMPARE(accessibleName(button), QString("Update"));
        QTRY_VERIFY(button->hasActiveFocus());
        // Gives a flow that wrongly continued behind the prompt time to navigate before the stack
        // is compared.
        runEventsFor(200);
        QCOMPARE(Navigator::instance()->screens(), QStringList{"Splash"});
    }

    // "outcome" is a scripting key as well as a label: the numeric ones are sent as the backend's
    // error code. An empty "toast" means the history is not checked for that row, not that it must
    // be empty.
    void signInOutcomes_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<QString>("toast");
        QTest::newRow("success, no forms") << "ok" << QStringList{"MyCourses"} << "";
        QTest::newRow("success, one form") << "form" << QStringList{"SignInWithEmail", "DynamicForm"} << "";
        // The backend accepts this login. The message does not appear in any scripted reply, so it
        // comes from the app's own check of the role.
        QTest::newRow("teacher refused") << "teacher" << QStringList{"SignInWithEmail"}
                                         << "Incorrect user credential provided";
        QTest::newRow("device limit") << "102" << QStringList{"SignInWithEmail", "DevicesList"} << "Too many devices";
        // Unlike the device limit, which opens above the sign-in screen, an unverified address
        // replaces it, so "ForgetPassword" stands alone on the stack.
        QTest::newRow("email not verified") << "149" << QStringList{"ForgetPassword"} << "";
        QTest::newRow("phone not verified") << "150" << QStringList{"ForgetPassword"} << "";
        QTest::newRow("wrong password") << "100" << QStringList{"SignInWithEmail"} << "Wrong password";
    }
    void signInOutcomes()
    {
        QFETCH(QString, outcome);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        scriptForms(backend, outcome == "form" ? R"([{"id":"f1"}])" : "[]");
        // The final branch serves both "149" and "150" and is the one error that carries a
        // payload, with the email and phone of the account to verify.
        if (outcome == "ok" || outcome == "form")
            scriptSignIn(backend);
        else if (outcome == "teacher")
            scriptSignIn(backend, "Teacher");
        else if (outcome == "102")
            backend.on("POST", "/user/login", FakeBackend::error(400, "102", "Too many devices"));
        else if (outcome == "100")
            backend.on("POST", "/user/login", FakeBackend::error(400, "100", "Wrong password"));
        else
            backend.on("POST", "/user/login",
                       FakeBackend::error(400, outcome.toUtf8(), "Verify first", R"({"email":"a@b.c","phone":"+1"})"));
        resetNavigation(Route::SignInWithEmail);
        auto *screen = new SignInController;
        screen->start();
        // The student types after the screen's own start-up checks have answered.
        QTRY_VERIFY(!screen->deviceIdentifier().isEmpty());
        QTRY_COMPARE(backend.requestsTo("/systemparameters").size(), 1);
        // The opening session check ends in Failed as well. Waiting for it here keeps its result
        // from being mistaken for, or arriving on top of, the outcome of the login below.
        QTRY_COMPARE(StoreRegistry::instance().authState()->status(), QString(Status::Failed)); // no session
        // Goes through the property system by name, the way the QML fields write their text into
        // the controller.
        screen->setProperty("loginName", "student");
        screen->setProperty("password", "demo1234");
        screen->login();
        QFETCH(QStringList, screens);
        QTRY_COMPARE(Navigator::instance()->screens(), screens);
        QFETCH(QString, toast);
        if (!toast.isEmpty())
            QTRY_COMPARE(ToastHost::instance()->history(), QStringList{toast});
        // A snapshot taken before the second session check; it holds the single login that the
        // header check further down reads.
        const auto logins = backend.requestsTo("/user/login");
        QCOMPARE(logins.size(), 1);
        if (outcome == "ok" || outcome == "form") {
            // The next screen checks the session again; the sign-in screen no longer reacts.
            awaitTask(StoreRegistry::instance().authState()->checkIsAuthenticated());
            runEventsFor(200);
            // Still one request: the forms were asked for after the login, and the repeated
            // session check must not ask again or push another screen.
            QCOMPARE(backend.requestsTo("/Form").size(), 1);
            QCOMPARE(Navigator::instance()->screens(), screens);
        }
        // The login identifies the device by the controller's own identifier, sent as a header and
        // not in the body.
        QCOMPARE(logins[0].header("DeviceToken"), screen->deviceIdentifier().toUtf8());
        // After a successful login the "deviceToken" from the reply is what stays stored, here
        // "d1", in place of the identifier that was sent.
        if (outcome == "ok")
            QCOMPARE(env.preferences()->getString("device_token"), QString("d1"));
        delete screen;
    }

    // A refused sign-in is acted on once: the code screens' requests above this screen notify
    // the same store, and must not toast its message again or open another device list. With
    // no sign-in at all (the session check's silent "Failed"), they must not toast either.
    void refusalIsActedOnOnce_data()
    {
        // An empty code means that no login is made at all, although the error reply is scripted
        // for that row too.
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QStringList>("screens");
        QTest::newRow("device limit") << QByteArray("102") << QStringList{"SignInWithEmail", "DevicesList"};
        QTest::newRow("wrong password") << QByteArray("100") << QStringList{"SignInWithEmail"};
        QTest::newRow("no sign-in yet") << QByteArray() << QStringList{"SignInWithEmail"};
    }
    void refusalIsActedOnOnce()
    {
        QFETCH(QByteArray, code);
        QFETCH(QStringList, screens);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        backend.on("POST", "/user/login", FakeBackend::error(400, code, "Refused"));
        // This gives the later code requests a failure with its own text. If the screen reacted to
        // it, "No account" would show up in the toast history.
        backend.on("GET", "/user/VerificationCode", FakeBackend::error(404, "1020", "No account"));
        resetNavigation(Route::SignInWithEmail);
        SignInController screen;
        screen.start();
        QTRY_COMPARE(backend.requestsTo("/systemparameters").size(), 1);
        QTRY_COMPARE(StoreRegistry::instance().authState()->status(), QString(Status::Failed)); // no session
        screen.setProperty("loginName", "devices");
        screen.setProperty("password", "pw");
        // The expected history for the first part of the test: nothing without a login, and one
        // message after a refused one.
        const QStringList refused = code.isEmpty() ? QStringList{} : QStringList{"Refused"};
        if (!code.isEmpty()) {
            screen.login();
            QTRY_COMPARE(ToastHost::instance()->history(), refused);
            QTRY_COMPARE(Navigator::instance()->screens(), screens);
        }

        AuthState *auth = StoreRegistry::instance().authState();
        if (code.isEmpty()) // the session check found none and said so without notifying
            QTRY_COMPARE(auth->status(), QString(Status::Failed));
        // Both calls run on the AuthState the screen listens to, while that screen is still alive.
        // Neither is a sign-in, so the stack and history must stay as they were.
        awaitTask(auth->sendForgotPasswordVerificationCode("a@b.c"));
        awaitTask(auth->requestUserVerfication());
        runEventsFor(100);
        QCOMPARE(Navigator::instance()->screens(), screens);
        QCOMPARE(ToastHost::instance()->history(), refused);
        // The row without a sign-in has nothing to repeat.
        if (code.isEmpty())
            return;

        screen.login(); // a new sign-in is acted on again
        // The history keeps repeated messages, so a second identical refusal shows as two entries.
        // This separates "acted on once" from "never acted on again".
        QTRY_COMPARE(ToastHost::instance()->history(), (QStringList{"Refused", "Refused"}));
    }

    // Only a truly empty field is refused. Input is not trimmed, so a login name of one space goes
    // to the backend.
    void emptyFieldsAreRefused_data()
    {
        QTest::addColumn<QString>("loginName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sent");
        QTest::newRow("empty password") << "student"
                                        << "" << false;
        QTest::newRow("empty login") << ""
                                     << "pw" << false;
        QTest::newRow("one space is not empty") << " "
                                                << "pw" << true;
    }
    void emptyFieldsAreRefused()
    {
        QFETCH(QString, loginName);
        QFETCH(QString, password);
        QFETCH(bool, sent);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        backend.on("POST", "/user/login", FakeBackend::error(400, "100", "Wrong"));
        resetNavigation(Route::SignInWithEmail);
        SignInController screen;
        screen.start();
        screen.setProperty("loginName", loginName);
        screen.setProperty("password", password);
        screen.login();
        if (!sent) {
            // Compared without polling because the refusal needs no reply: the toast is there as
            // soon as login() returns. The wait that follows is for a request that must not come.
            QCOMPARE(ToastHost::instance()->history(), QStringList{"Fields must not be empty"});
            runEventsFor(100);
            QVERIFY(backend.requestsTo("/user/login").isEmpty());
        } else {
            QTRY_COMPARE(backend.requestsTo("/user/login").size(), 1);
            // Looks for a quoted single space in the JSON body, which proves that the name was
            // sent exactly as typed.
            QVERIFY(backend.requestsTo("/user/login")[0].body.contains("\" \""));
        }
    }

    // A stored session makes the sign-in screen pass straight on to the courses. The parameters
    // contain a privacy address, which is what turns showPrivacyPolicy() on.
    void openingWithStoredSessionGoesOn()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/systemparameters", FakeBackend::payload("{\"PrivacyPolicyUrl\":\"https://x/privacy\"}"));
        scriptForms(backend, "[]");
        env.preferences()->setString("token", "t");
        env.preferences()->setString("auth_user", kUser);
        env.preferences()->setString("device_token", "server-issued");
        resetNavigation(Route::SignInWithEmail);
        SignInController screen;
        screen.start();
        QTRY_COMPARE(Navigator::instance()->screens(), QStringList{"MyCourses"});
        QVERIFY(screen.showPrivacyPolicy());
        // The device's own identifier replaces the stored one on every opening.
        QTRY_COMPARE(env.preferences()->getString("device_token"), screen.deviceIdentifier());
        // Without this check the comparison above would also hold for two empty strings.
        QVERIFY(!screen.deviceIdentifier().isEmpty());
    }

    // The first login is made on the store directly, before a screen exists, and ends in
    // EmailNotVerified. The store keeps the name and password, and a newly opened screen uses them
    // to sign in without typing.
    void verifiedAddressSignsInAgainByItself()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        backend.on("POST", "/user/login", FakeBackend::error(400, "149", "Verify", R"({"email":"a@b.c"})"));
        scriptForms(backend, "[]");
        AuthState *auth = StoreRegistry::instance().authState();
        awaitTask(auth->login("kept-name", "kept-pass"));
        QCOMPARE(auth->status(), QString(Status::EmailNotVerified));
        // Replaces the scripted 149 error, as if the address had been verified in the meantime, so
        // the automatic second login can succeed.
        scriptSignIn(backend);
        resetNavigation(Route::SignInWithEmail);
        SignInController screen;
        screen.start();
        QTRY_COMPARE(Navigator::instance()->screens(), QStringList{"MyCourses"});
        const auto logins = backend.requestsTo("/user/login");
        // One login made directly above and one made by the screen; the second must repeat the
        // kept credentials.
        QCOMPARE(logins.size(), 2);
        QVERIFY(logins[1].body.contains("kept-name") && logins[1].body.contains("kept-pass"));
        QVERIFY(!screen.showPrivacyPolicy());
    }

    // Surviving to the last line is the actual check: a reply handled by a destroyed controller
    // would be likely to crash the test.
    void closingMidRequestIsSafe()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        FakeBackend::Reply slow = FakeBackend::payload("{}");
        // Far longer than the inner block lives, so both controllers are destroyed while their
        // requests are still open.
        slow.delayMs = 300;
        backend.on("GET", "/systemparameters", slow);
        {
            SignInController screen;
            screen.start();
            SplashController splash;
            splash.start();
        }
        // Twice the reply delay, so the late replies arrive and are processed while the event loop
        // runs.
        runEventsFor(600);
        QVERIFY(true); // nothing touched the destroyed controllers
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be included
// after it, as the next line does.
LMS_QUICK_TEST_MAIN(TestSignInFlow)
#include "tst_sign_in_flow.moc"
