/*
 * Drives password recovery and user verification from the first code request back to sign-in,
 * setting fields, emitting clicks, and reading the requests, toasts and navigator stack that
 * result. A screen test changes the scripted answers it needs and then calls openRecovery() or
 * openVerification(); verification needs refuseSignIn() first, because its address comes from that
 * refused login. The screen, environment and clock are rebuilt around each test function and data
 * row, while the backend object, the toaster and the navigator are shared. Answers come in through
 * the event loop, so they are awaited with QTRY macros, whereas a clock advance shows in the
 * countdown text at once.
 */
#include "accessibility.h"
#include "auth/forget_password_controller.h"
#include "auth/sign_in_controller.h"
#include "components/toaster.h"
#include "fake_backend.h"
#include "manual_ticker.h"
#include "platform/sms_user_consent.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "router/route_generator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "test_support.h"
#include "utils/countdown.h"
#include <QClipboard>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// The QML module's plugin is linked statically, so it has to be imported here for its types to be
// available to the screens.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// Used both inside the login answer and as the answer of /user/me, so the two describe the same
// user. It is pasted into a larger JSON text and must stay a complete object.
constexpr const char *kUser = "{\"id\":\"u1\",\"username\":\"newmail\",\"role\":\"Student\",\"productVariants\":[]}";

// The far side of the SMS user-consent channel, which has no native side on this machine.
class FakeSmsConsent : public SmsUserConsent
{
public:
    using SmsUserConsent::SmsUserConsent;
    // The two overrides only record the state, so a test can see when the screen starts and stops
    // waiting for a message. The message itself is sent by emitting messageReceived from the test.
    void listen() override { listening = true; }
    void stopListening() override { listening = false; }
    bool listening = false;
};
} // namespace

// The code screen in both modes: its panels rendered offscreen against a FakeBackend, the
// countdown and the resend block on a clock moved by hand, and the code taken from an SMS.
class TestForgetPassword : public QObject
{
    Q_OBJECT

    FakeBackend backend;
    // Holds the backend address and the platform name the app sees. The SMS test replaces it to
    // run as Android.
    std::unique_ptr<TestEnv> env;
    // Time for the countdown and the resend block passes only through advance(), so a five-minute
    // wait takes no real time and the expected texts are exact.
    std::unique_ptr<ManualClock> clock;
    // Empty until openRecovery() or openVerification() fills it, and root() dereferences it, so no
    // lookup may come before one of those.
    std::unique_ptr<ScreenHost> host;

    QQuickItem *root() const { return host->screen(); }
    // Gives null when no visible item has the name. The tests use that both ways: shown(x) waits
    // for a panel, !shown(x) proves that it is hidden or absent.
    QQuickItem *shown(const char *name) const { return visibleItems(root(), name).value(0); }
    // Sets the whole text in one step, without focus or key events; codeBoxesTakeKeys() covers
    // real typing. A failed QVERIFY2 here leaves only this helper, and the calling test runs on.
    void type(const char *field, const QString &text)
    {
        QQuickItem *item = shown(field);
        QVERIFY2(item, field);
        item->setProperty("text", text);
    }
    void press(const char *name)
    {
        QQuickItem *button = shown(name);
        QVERIFY2(button, name);
        // Emits the button's signal directly, so neither its position nor its enabled state
        // matters. Whether "Resend" is blocked therefore has to be read from the property, not
        // tried with a press.
        QMetaObject::invokeMethod(button, "clicked");
    }
    QStringList toasts() const { return ToastHost::instance()->history(); }
    // The code as the six boxes show it.
    QString boxesText() const
    {
        QString shownCode;
        // Empty boxes add nothing, so a half-filled row reads as its characters alone: boxes 1, 9
        // and four blanks give "19".
        for (int i = 0; i < 6; ++i)
            if (QQuickItem *box = shown(qPrintable(QString("codeBox%1").arg(i))))
                shownCode += box->property("text").toString();
        return shownCode;
    }
    // Stops at the code panel of password recovery with nothing entered. The wait inside can fail
    // without ending the caller, which is why callers look at currentTestFailed() before they
    // touch a box.
    void openCodePanel()
    {
        openRecovery();
        type("emailField", "ada@x.test");
        press("submitButton");
        QTRY_VERIFY(shown("codeBox0"));
    }
    // "Resend" is on show and greyed out.
    bool resendBlocked() const
    {
        // A hidden button counts as neither blocked nor enabled: both this and resendEnabled() are
        // false while the progress indicator stands in for the buttons.
        QQuickItem *resend = shown("resendButton");
        return resend && !resend->property("enabled").toBool();
    }
    bool resendEnabled() const
    {
        QQuickItem *resend = shown("resendButton");
        return resend && resend->property("enabled").toBool();
    }
    // A sign-in refused for an unverified address: what the sign-in screen leaves behind.
    void refuseSignIn(const QByteArray &code)
    {
        // The refusal carries both addresses, and the code decides which one is verified: 149
        // leads to the e-mail address, 150 to the phone number.
        backend.on("POST", "/user/login",
                   FakeBackend::error(400, code, "Please verify", R"({"email":"new@x.test","phone":"+919876543210"})"));
        // Waits for the refusal to be handled, so the name, password and address are already kept
        // in temporary() when the verification screen opens.
        awaitTask(StoreRegistry::instance().authState()->login("newmail", "demo1234"));
    }
    void openVerification()
    {
        // The navigator and the host are set separately: the navigator gets the stack that the
        // screen's own navigation acts on, the host builds the screen that is looked at.
        Navigator::instance()->pushNamedAndRemoveAll(Route::UserVerification);
        host = std::make_unique<ScreenHost>(Route::UserVerification, QVariant(), QSize(600, 900));
        QVERIFY2(host->screen(), qPrintable(host->error()));
    }
    void openRecovery()
    {
        // Sign-in is put underneath so that "Back" and a finished recovery have a screen to return
        // to; tests then expect exactly SignInWithEmail on the stack.
        Navigator::instance()->pushNamedAndRemoveAll(Route::SignInWithEmail);
        Navigator::instance()->pushNamed(Route::ForgetPassword);
        host = std::make_unique<ScreenHost>(Route::ForgetPassword, QVariant(), QSize(600, 900));
        QVERIFY2(host->screen(), qPrintable(host->error()));
    }

private slots:
    // Qt Quick Controls takes its style before the first control is loaded, so this has to run
    // ahead of every test.
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        // The backend lives as long as the test object. Without this, request counts and indexes
        // such as [0] would include the requests of earlier tests.
        backend.clearRequests();
        clock = std::make_unique<ManualClock>();
        // The platform is fixed to "linux", whatever machine runs the tests.
        env = std::make_unique<TestEnv>(backend.baseUrl(), "linux");
        // The toast history belongs to a singleton and would otherwise carry messages over from
        // the test before.
        ToastHost::instance()->clearHistory();
        // Default answers for a recovery that succeeds. Setting them again here also undoes the
        // refusals and delays a former test put on these three paths, since a later on() for the
        // same method and path takes the place of the earlier one.
        backend.on("GET", "/user/VerificationCode", FakeBackend::payload(R"({"verificationID":"vf-1"})"));
        backend.on("POST", "/user/verificationcode/verify", FakeBackend::payload(R"({"token":"rs-9"})"));
        backend.on("POST", "/user/verificationcode/resetpassword", FakeBackend::payload(R"({"message":"ok"})"));
    }
    void cleanup()
    {
        // The screen goes first, while the environment and the clock it runs on still exist; the
        // rest follows in the reverse of the order in init().
        host.reset();
        env.reset();
        clock.reset();
    }

    // The text is rounded to the nearest second, not cut: 60400 ms gives 60 s and "01 : 00", while
    // 500 ms already gives "00 : 01". So "00 : 00" can be on show slightly before the time is up.
    void countdownText_data()
    {
        QTest::addColumn<int>("remainingMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("300 s") << 300000 << "05 : 00";
        QTest::newRow("299.9 s rounds up") << 299900 << "05 : 00";
        QTest::newRow("65 s") << 65000 << "01 : 05";
        QTest::newRow("61 s") << 61000 << "01 : 01";
        QTest::newRow("60.4 s rounds down") << 60400 << "01 : 00";
        QTest::newRow("9 s") << 9000 << "00 : 09";
        QTest::newRow("half a second") << 500 << "00 : 01";
        QTest::newRow("zero") << 0 << "00 : 00";
    }
    void countdownText()
    {
        QFETCH(int, remainingMs);
        QTEST(Countdown::text(remainingMs), "text");
    }

    // The code is the first run of at least four digits, and at most seven digits are taken from
    // it. Shorter runs are passed over and never joined, so "12 34 56" gives nothing.
    void codeExtraction_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code"); // "<none>" when nothing is taken
        QTest::newRow("six digits") << "Your code is 123456."
                                    << "123456";
        QTest::newRow("first run wins") << "Code 4821 expires in 300 seconds"
                                        << "4821";
        QTest::newRow("four digits") << "PIN 0042"
                                     << "0042";
        QTest::newRow("seven of a longer run") << "ref 123456789"
                                               << "1234567";
        QTest::newRow("three digits are too few") << "use 123 or abc"
                                                  << "<none>";
        QTest::newRow("runs split by a blank") << "12 34 56"
                                               << "<none>";
        QTest::newRow("no digits") << "hello"
                                   << "<none>";
    }
    void codeExtraction()
    {
        QFETCH(QString, message);
        QFETCH(QString, code);
        const std::optional<QString> taken = SmsUserConsent::extractCode(message);
        // extractCode() returns an empty optional when there is no code; the marker lets one
        // string column cover both outcomes.
        QCOMPARE(taken.value_or("<none>"), code);
    }

    // Password recovery against the backend: e-mail, code, new password, then sign-in.
    void recoveryPanelsInOrder()
    {
        openRecovery();
        QVERIFY(!shown("verificationAppBar"));
        QVERIFY(shown("ForgotPasswordEmailPanel"));
        QCOMPARE(shown("panelTitle")->property("text").toString(), QString("Forgot Password"));
        press("submitButton");
        QCOMPARE(toasts(), QStringList{"Fields must not be empty"});
        QVERIFY(backend.requests().isEmpty());

        // The plus sign is there for the encoding: left bare in a query it would be read as a
        // space, so the request must carry it as %2B.
        type("emailField", "ada+1@x.test");
        press("submitButton");
        QTRY_VERIFY(shown("VerifyOTPPanel"));
        auto sent = backend.requestsTo("/user/VerificationCode");
        // Checked before sent[0] is read, and it also shows that the earlier press with an empty
        // field sent nothing.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].rawPath, QByteArray("/user/VerificationCode?Type=forgotpassword&Email=ada%2B1%40x.test"));
        QCOMPARE(shown("codeSubtitle")->property("text").toString(), QString("Enter the code sent to the email"));
        QCOMPARE(shown("countdown")->property("text").toString(), QString("05 : 00"));
        QVERIFY(resendEnabled()); // enabled from the start
        QVERIFY(shown("panelBackButton"));

        type("codeField", "12345");
        press("verifyButton"); // five characters: nothing
        // Nothing is expected to happen, so there is no condition to wait for. Running events for
        // a while gives an unwanted request the time to show up.
        runEventsFor(100);
        QVERIFY(backend.requestsTo("/user/verificationcode/verify").isEmpty());
        type("codeField", "123456"); // the sixth checks by itself
        QTRY_VERIFY(shown("ResetPasswordPanel"));
        QCOMPARE(backend.requestsTo("/user/verificationcode/verify")[0].body,
                 QByteArray(R"({"verificationID":"vf-1","verificationToken":"123456"})"));

        press("resetPasswordButton"); // empty: nothing at all
        runEventsFor(100);
        QVERIFY(backend.requestsTo("/user/verificationcode/resetpassword").isEmpty());
        // Still the one toast from the empty e-mail field: an empty new password is ignored
        // without a message.
        QCOMPARE(toasts(), QStringList{"Fields must not be empty"});
        type("newPasswordField", "n3w pass");
        press("resetPasswordButton");
        QTRY_COMPARE(Navigator::instance()->screens(), QStringList{"SignInWithEmail"});
        // The id sent here is the token from the verify answer, "rs-9", and no longer the "vf-1"
        // that the code was checked against.
        QCOMPARE(backend.requestsTo("/user/verificationcode/resetpassword")[0].body,
                 QByteArray(R"({"verificationID":"rs-9","resetPassword":"n3w pass"})"));
        QCOMPARE(toasts(), (QStringList{"Fields must not be empty", "Password Reseted Succesfully"}));
    }

    // A screen reader meets six editable texts "Digit 1 of 6" to "Digit 6 of 6", reached left to
    // right with Tab before "Verify", "Resend" and "Back".
    void codeBoxesForScreenReaders()
    {
        openCodePanel();
        if (QTest::currentTestFailed())
            return;
        for (int i = 0; i < 6; ++i) {
            QQuickItem *box = shown(qPrintable(QString("codeBox%1").arg(i)));
            QCOMPARE(accessibleRole(box), QAccessible::EditableText);
            QCOMPARE(accessibleName(box), QString("Digit %1 of 6").arg(i + 1));
        }
        shown("codeBox0")->forceActiveFocus();
        // The first box is listed before any Tab, so eight presses make nine names. The comparison
        // fixes the whole order, including that each box is a single stop.
        QStringList order{host->window().activeFocusItem()->objectName()};
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(&host->window(), Qt::Key_Tab);
            order << host->window().activeFocusItem()->objectName();
        }
        QCOMPARE(order,
                 (QStringList{"codeBox0", "codeBox1", "codeBox2", "codeBox3", "codeBox4", "codeBox5", "verifyButton",
                              "resendButton", "panelBackButton"}));
    }

    // Keys typed from the first box: a character moves on to the next box, Backspace in an empty
    // box goes back and takes the character before, a box reached with Shift+Tab is typed over,
    // and a paste fills the boxes from the focused one. Six characters check the code.
    void codeBoxesTakeKeys_data()
    {
        QTest::addColumn<QString>("keys"); // "-" Backspace, "<" Shift+Tab, "^" paste
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("code");
        QTest::newRow("typed") << "123456"
                               << ""
                               << "123456";
        // After "123" the focus is in the empty fourth box. The first Backspace goes back and
        // takes the 3, the second finds that box empty, goes back and takes the 2, and 9 lands in
        // the second box: "19".
        QTest::newRow("backspace goes back") << "123--9"
                                             << ""
                                             << "19";
        // Shift+Tab goes from the empty fourth box to the third, which holds 3; typing 7 replaces
        // it instead of moving on.
        QTest::newRow("a box typed over") << "123<7"
                                          << ""
                                          << "127";
        QTest::newRow("pasted into the first box") << "^"
                                                   << "654321"
                                                   << "654321";
        // The paste starts at the focused third box, so the two typed digits stay and the four
        // pasted ones complete the code, which is then checked.
        QTest::newRow("pasted into the third box") << "12^"
                                                   << "9876"
                                                   << "129876";
        QTest::newRow("paste cut to six") << "^"
                                          << "12345678"
                                          << "123456";
    }
    void codeBoxesTakeKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, clipboard);
        QFETCH(QString, code);
        // Set for every row, so text from an earlier row cannot be pasted by mistake.
        QGuiApplication::clipboard()->setText(clipboard);
        openCodePanel();
        if (QTest::currentTestFailed())
            return;
        shown("codeBox0")->forceActiveFocus();
        QQuickWindow *window = &host->window();
        for (const QChar key : keys) {
            if (key == '-')
                QTest::keyClick(window, Qt::Key_Backspace);
            else if (key == '<')
                QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (key == '^')
                QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClick(window, key.toLatin1());
        }
        QCOMPARE(boxesText(), code);
        if (code.size() == 6) {
            QTRY_COMPARE(backend.requestsTo("/user/verificationcode/verify").size(), 1);
            // The quotes around the code make the match exact: a longer or shorter code in the
            // body would not pass.
            QVERIFY(backend.requestsTo("/user/verificationcode/verify")[0].body.contains("\"" + code.toUtf8() + "\""));
        } else {
            runEventsFor(100);
            QVERIFY(backend.requestsTo("/user/verificationcode/verify").isEmpty());
        }
    }

    // A refused step stays on its panel with the backend's message; "Back" closes the screen.
    void recoveryRefusals_data()
    {
        QTest::addColumn<QString>("refusedPath");
        QTest::addColumn<QString>("panel");
        QTest::newRow("code request") << "/user/VerificationCode"
                                      << "ForgotPasswordEmailPanel";
        QTest::newRow("wrong code") << "/user/verificationcode/verify"
                                    << "VerifyOTPPanel";
        QTest::newRow("new password") << "/user/verificationcode/resetpassword"
                                      << "ResetPasswordPanel";
    }
    void recoveryRefusals()
    {
        QFETCH(QString, refusedPath);
        QFETCH(QString, panel);
        // The code request is a GET, the other two steps are POSTs. Only the refused step is
        // replaced, so the steps before it succeed with the answers from init().
        backend.on(refusedPath == "/user/VerificationCode" ? "GET" : "POST", refusedPath,
                   FakeBackend::error(400, "1022", "Not accepted."));
        openRecovery();
        type("emailField", "ada@x.test");
        press("submitButton");
        // Each row goes just as far as its refused step. The code row needs no press, as six
        // characters are sent by themselves.
        if (panel != "ForgotPasswordEmailPanel") {
            QTRY_VERIFY(shown("VerifyOTPPanel"));
            type("codeField", "654321");
        }
        if (panel == "ResetPasswordPanel") {
            QTRY_VERIFY(shown("ResetPasswordPanel"));
            type("newPasswordField", "x");
            press("resetPasswordButton");
        }
        // Comparing the whole history also shows that the steps before the refusal raised no
        // toast.
        QTRY_COMPARE(toasts(), QStringList{"Not accepted."});
        runEventsFor(100);
        QVERIFY(shown(panel.toUtf8()));
        QVERIFY(shown("panelBackButton"));
        press("panelBackButton");
        QCOMPARE(Navigator::instance()->screens(), QStringList{"SignInWithEmail"});
    }

    // While a recovery step runs the progress indicator replaces the buttons, the countdown
    // included; when they return a new countdown starts from 05 : 00.
    void recoveryCheckHidesCountdown()
    {
        openRecovery();
        type("emailField", "ada@x.test");
        press("submitButton");
        QTRY_VERIFY(shown("VerifyOTPPanel"));
        // 100 s of the 300 s are gone, which leaves 200 s, or "03 : 20". This moves the text away
        // from its start, so that a restart can be told from a countdown that just went on.
        clock->advance(100000);
        QCOMPARE(shown("countdown")->property("text").toString(), QString("03 : 20"));
        FakeBackend::Reply refused = FakeBackend::error(400, "1022", "The code is not correct.");
        // Without the delay the answer could arrive before the progress indicator is seen. It is
        // real time, not time on the manual clock.
        refused.delayMs = 300;
        backend.on("POST", "/user/verificationcode/verify", refused);
        type("codeField", "000000");
        QTRY_VERIFY(shown("codeProgress"));
        QVERIFY(!shown("countdown") && !shown("verifyButton") && !shown("resendButton") && !shown("panelBackButton"));
        QTRY_VERIFY(shown("countdown"));
        // The clock has not moved since "03 : 20", so "05 : 00" can only come from a new
        // countdown.
        QCOMPARE(shown("countdown")->property("text").toString(), QString("05 : 00"));
        QVERIFY(shown("VerifyOTPPanel"));
    }

    // In password recovery "Resend" (which restarts the countdown) and the countdown's end ask for a new recovery code
    // for the same address; the code is then checked against the newest id.
    void recoveryResend()
    {
        openRecovery();
        type("emailField", "ada@x.test");
        press("submitButton");
        QTRY_VERIFY(shown("VerifyOTPPanel"));
        // Answers from here on carry a new id, so the last check can tell whether the code goes
        // out with the first id or a later one.
        backend.on("GET", "/user/VerificationCode", FakeBackend::payload(R"({"verificationID":"vf-2"})"));
        clock->advance(100000);
        QCOMPARE(shown("countdown")->property("text").toString(), QString("03 : 20"));
        press("resendButton");
        QTRY_COMPARE(backend.requestsTo("/user/VerificationCode").size(), 2);
        QTRY_VERIFY(resendBlocked());
        QCOMPARE(shown("countdown")->property("text").toString(), QString("05 : 00")); // started again
        QCOMPARE(backend.requestsTo("/user/VerificationCode")[1].rawPath,
                 QByteArray("/user/VerificationCode?Type=forgotpassword&Email=ada%40x.test"));
        clock->advance(300000); // the countdown's end asks again without a tap
        QTRY_COMPARE(backend.requestsTo("/user/VerificationCode").size(), 3);
        // The buttons come back when the answer has been handled. Typing before that could pair
        // the code with the older state.
        QTRY_VERIFY(shown("resendButton"));
        type("codeField", "123456");
        QTRY_COMPARE(backend.requestsTo("/user/verificationcode/verify").size(), 1);
        QVERIFY(backend.requestsTo("/user/verificationcode/verify")[0].body.contains("\"vf-2\""));
    }

    // User verification: the code is asked for at once for the kept address; the accepted code
    // returns to sign-in, which signs in again by itself with the kept name and password.
    void verificationSignsInAutomatically_data()
    {
        QTest::addColumn<QByteArray>("refusal");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("subtitle");
        // The raw query is compared, so the order of the parameters counts too: Type comes first
        // for an e-mail address, Phone comes first for a number.
        QTest::newRow("e-mail") << QByteArray("149") << QByteArray("Type=userverification&Email=new%40x.test")
                                << "Enter the code sent to the email";
        QTest::newRow("phone") << QByteArray("150") << QByteArray("Phone=%2B919876543210&Type=userverification")
                               << "Enter the code sent to the phone";
    }
    void verificationSignsInAutomatically()
    {
        QFETCH(QByteArray, refusal);
        refuseSignIn(refusal);
        openVerification();
        QVERIFY(shown("verificationAppBar"));
        QVERIFY(!shown("panelBackButton"));
        QTRY_COMPARE(backend.requestsTo("/user/VerificationCode").size(), 1);
        QFETCH(QByteArray, query);
        QCOMPARE(backend.requestsTo("/user/VerificationCode")[0].rawPath.split('?').value(1), query);
        QTEST(shown("codeSubtitle")->property("text").toString(), "subtitle");
        // The block starts with the answer, so this also waits until the verification id has
        // arrived and can go out with the code.
        QTRY_VERIFY(resendBlocked());

        type("codeField", "123456");
        QTRY_COMPARE(Navigator::instance()->screens(), QStringList{"SignInWithEmail"});
        QCOMPARE(toasts(), QStringList{"User Verification Succesfully"});
        QVERIFY(backend.requestsTo("/user/verificationcode/verify")[0].body.contains("\"vf-1\""));

        // The sign-in screen that replaced this one.
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        backend.on("POST", "/Form", FakeBackend::payload("[]"));
        // Takes the place of the refusal set by refuseSignIn(), so the automatic second login is
        // accepted.
        backend.on("POST", "/user/login",
                   FakeBackend::payload(QByteArray(R"({"token":"t1","deviceToken":"d1","user":)") + kUser + "}"));
        backend.on("GET", "/user/me", FakeBackend::payload(kUser));
        // The controller is run without its screen. start() finds the kept name and password and
        // signs in with them, with nothing typed or pressed.
        SignInController signIn;
        signIn.start();
        QTRY_COMPARE(Navigator::instance()->screens(), QStringList{"MyCourses"});
        const auto logins = backend.requestsTo("/user/login");
        // One login is the refused one from refuseSignIn(), the other the automatic one; the
        // second must repeat the same name and password.
        QCOMPARE(logins.size(), 2);
        QCOMPARE(logins[1].body, QByteArray(R"({"Username":"newmail","Password":"demo1234"})"));
    }

    // A refused code is not a verification: the panel stays with the backend's message.
    void wrongCodeStaysInVerification()
    {
        refuseSignIn("149");
        backend.on("POST", "/user/verificationcode/verify",
                   FakeBackend::error(400, "1022", "The code is not correct."));
        openVerification();
        QTRY_COMPARE(backend.requestsTo("/user/VerificationCode").size(), 1);
        type("codeField", "999999");
        QTRY_COMPARE(toasts(), QStringList{"The code is not correct."});
        runEventsFor(100);
        // The verification route shows up under this screen name, the same screen that serves
        // password recovery.
        QCOMPARE(Navigator::instance()->screens(), QStringList{"ForgetPassword"});
        QVERIFY(shown("VerifyOTPPanel"));
        // The kept sign-in survives a wrong code, so a later correct one can still lead to the
        // automatic login.
        QVERIFY(!StoreRegistry::instance().authState()->temporary().empty());
    }

    // The countdown and the resend block run on the clock: zero asks for a new code without a
    // tap and starts again at 05 : 00; "Resend" is blocked for 300 s after each answer.
    void countdownAndResendBlock()
    {
        refuseSignIn("150");
        openVerification();
        // The clock must not move before the first answer is in: the block counts from that
        // answer, and the times below take both it and the countdown to start at zero.
        QTRY_VERIFY(resendBlocked());
        QCOMPARE(shown("countdown")->property("text").toString(), QString("05 : 00"));
        // 300 s less 239 s leaves 61 s.
        clock->advance(239000);
        QCOMPARE(shown("countdown")->property("text").toString(), QString("01 : 01"));
        // 299.9 s have passed and the 100 ms left round down to "00 : 00". The request count below
        // shows that the new code is asked for at the real end, not when the text first reads
        // zero.
        clock->advance(60900);
        QCOMPARE(shown("countdown")->property("text").toString(), QString("00 : 00"));
        QCOMPARE(backend.requestsTo("/user/VerificationCode").size(), 1);
        QVERIFY(resendBlocked()); // 299.9 s since the answer
        clock->advance(100);      // zero
        QCOMPARE(shown("countdown")->property("text").toString(), QString("05 : 00"));
        QTRY_COMPARE(backend.requestsTo("/user/VerificationCode").size(), 2);
        // The first block ended at 300 s; the new answer blocks again for 300 s.
        QTRY_VERIFY(resendBlocked());
        clock->advance(300000);
        QTRY_COMPARE(backend.requestsTo("/user/VerificationCode").size(), 3); // the countdown's end again
        // One second into the third countdown. The next advance of 300 s therefore runs a second
        // past its end, and still causes only one request.
        clock->advance(1000);
        QTRY_VERIFY(resendBlocked());

        // A refused request still blocks "Resend", silently.
        backend.on("GET", "/user/VerificationCode", FakeBackend::error(404, "1020", "No account"));
        clock->advance(300000);
        QTRY_COMPARE(backend.requestsTo("/user/VerificationCode").size(), 4);
        QTRY_VERIFY(resendBlocked());
        // Covers the whole test: neither the automatic requests nor the refused one may show a
        // message.
        QVERIFY(toasts().isEmpty());
    }

    // The back arrow forgets the refused sign-in, so the sign-in screen does not repeat it.
    void backArrowClearsTemporary()
    {
        refuseSignIn("149");
        openVerification();
        QVERIFY(!StoreRegistry::instance().authState()->temporary().empty());
        press("verificationBack");
        QCOMPARE(Navigator::instance()->screens(), QStringList{"SignInWithEmail"});
        // With this empty, the sign-in screen has no name and password left to sign in with by
        // itself.
        QVERIFY(StoreRegistry::instance().authState()->temporary().empty());
    }

    // On Android a shared SMS fills the code, which is then checked like a typed one.
    void smsFillsTheCode()
    {
        // Reset first, because the assignment alone would build the new environment while the old
        // one still existed.
        env.reset();
        env = std::make_unique<TestEnv>(backend.baseUrl(), "android");
        FakeSmsConsent consent;
        // Installed before the screen opens, so that the screen's call to listen() reaches the
        // fake.
        SmsUserConsent::install(&consent);
        refuseSignIn("150");
        openVerification();
        QTRY_VERIFY(consent.listening);
        // The 5 in the message is too short to be taken for a code; 246810 is the first run that
        // is long enough.
        emit consent.messageReceived("Your Quillbrook code is 246810. It expires in 5 minutes.");
        // Read without waiting: the boxes are filled while the signal is being emitted.
        QCOMPARE(boxesText(), QString("246810"));
        QTRY_COMPARE(backend.requestsTo("/user/verificationcode/verify").size(), 1);
        QVERIFY(backend.requestsTo("/user/verificationcode/verify")[0].body.contains("\"246810\""));
        QTRY_COMPARE(Navigator::instance()->screens(), QStringList{"SignInWithEmail"});
        // Destroying the screen is what must end the listening. It is done here, not left to
        // cleanup(), because the fake is a local object and is gone by then.
        host.reset();
        QVERIFY(!consent.listening);
        // Takes the pointer to the local fake out again, so that later code does not reach an
        // object that no longer exists.
        SmsUserConsent::install(nullptr);
    }
};

LMS_QUICK_TEST_MAIN(TestForgetPassword)
#include "tst_forget_password.moc"
