#include "exceptions/generic_message_exception.h"
#include "fake_backend.h"
#include "services/auth.service.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "test_support.h"
// moc stumbles over raw JSON literals inside the test macros; it needs none of them.
#ifndef Q_MOC_RUN
#include <QSignalSpy>
#include <QtTest>
#endif

Q_DECLARE_METATYPE(FakeBackend::Reply)

// AuthService requests and the AuthState flows against a loopback backend.
class TestAuth : public QObject
{
    Q_OBJECT
    using Reply = FakeBackend::Reply;

    static QByteArray signInPayload(const QByteArray &role,
                                    const QByteArray &tokens = R"("token":"tok-9","deviceToken":"dev-9",)")
    {
        return "{" + tokens + R"("user":{"id":"u1","role":)" + role + "}}";
    }

private slots:
    void loginRequest()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        awaitTask(env.preferences()->setString("device_token", "dev-0"));
        backend.on("POST", "/user/login", FakeBackend::payload(signInPayload("\"Student\"")));
        const auto model = awaitTask(AuthService::login("ann@x.io", "p\"w"));
        QVERIFY(model && model->isSuccess);
        QCOMPARE(model->token, QString("tok-9"));
        QCOMPARE(model->user->id, QString("u1"));
        const auto request = backend.requests().value(0);
        QCOMPARE(request.method, QString("POST"));
        QCOMPARE(request.body, QByteArray("{\"Username\":\"ann@x.io\",\"Password\":\"p\\\"w\"}"));
        QCOMPARE(request.header("devicetoken"), QByteArray("dev-0"));

        backend.on("POST", "/user/login", Reply{.body = R"({"error":{"errorCode":1,"message":"m"}})"});
        const auto refused = awaitTask(AuthService::login("a", "b"));
        QVERIFY(refused && !refused->isSuccess && !refused->user);
        backend.on("POST", "/user/login", Reply{.body = "{}"});
        QVERIFY(!awaitTask(AuthService::login("a", "b")));
    }

    void verificationCodeQuery_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("rawPath");
        QTest::newRow("email, encoded") << "a+b@x.io"
                                        << "EmailVerification"
                                        << QByteArray(
                                               "/user/VerificationCode?Type=userverification&Email=a%2Bb%40x.io");
        QTest::newRow("phone with +") << "+919876543210"
                                      << "PhoneVerification"
                                      << QByteArray(
                                             "/user/VerificationCode?Phone=%2B919876543210&Type=userverification");
        QTest::newRow("phone without +") << "919876543210"
                                         << "PhoneVerification"
                                         << QByteArray(
                                                "/user/VerificationCode?Phone=%2B919876543210&Type=userverification");
        QTest::newRow("phone: after the last +")
            << "00 +1&x=+44 20"
            << "PhoneVerification" << QByteArray("/user/VerificationCode?Phone=%2B44%2020&Type=userverification");
        QTest::newRow("other method: no query") << "x"
                                                << "INVALID METHOD" << QByteArray("/user/VerificationCode");
    }
    void verificationCodeQuery()
    {
        QFETCH(QString, address);
        QFETCH(QString, method);
        QFETCH(QByteArray, rawPath);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/user/VerificationCode", FakeBackend::payload(R"({"verificationID":"v-1"})"));
        QCOMPARE(awaitTask(AuthService::requestForVerificationCode(address, method)), std::optional<QString>("v-1"));
        QCOMPARE(backend.requests().value(0).rawPath, rawPath);
        QVERIFY(backend.requests().value(0).header("authorization").isEmpty());
    }

    void codeOperations()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/user/VerificationCode", FakeBackend::payload(R"({"other":1})"));
        QCOMPARE(awaitTask(AuthService::forgotPassword("a@x.io")), std::optional<QString>(""));
        QCOMPARE(backend.requests().value(0).rawPath,
                 QByteArray("/user/VerificationCode?Type=forgotpassword&Email=a%40x.io"));

        backend.on("POST", "/user/verificationcode/verify", FakeBackend::payload(R"({"token":"reset-1"})"));
        QCOMPARE(awaitTask(AuthService::verifyCode("v-1", "1234")), std::optional<QString>("reset-1"));
        QCOMPARE(backend.requestsTo("/user/verificationcode/verify").value(0).body,
                 QByteArray(R"({"verificationID":"v-1","verificationToken":"1234"})"));

        backend.on("POST", "/user/verificationcode/resetpassword", FakeBackend::payload("{}"));
        QCOMPARE(awaitTask(AuthService::resetPassword("reset-1", "n3w")), std::optional<bool>(true));
        QCOMPARE(backend.requestsTo("/user/verificationcode/resetpassword").value(0).body,
                 QByteArray(R"({"verificationID":"reset-1","resetPassword":"n3w"})"));
        backend.on("POST", "/user/verificationcode/resetpassword", Reply{.body = "{}"});
        QVERIFY(!awaitTask(AuthService::resetPassword("reset-1", "n3w")));
    }

    void signInOutcomes_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored"); // token, device_token and auth_user written
        const QByteArray tokens = R"("token":"tok-9","deviceToken":"dev-9",)";
        QTest::newRow("student") << FakeBackend::payload(signInPayload("\"Student\"")) << QString(Status::Authenticated)
                                 << "" << true;
        QTest::newRow("STUDENT in capitals")
            << FakeBackend::payload(signInPayload("\"STUDENT\"")) << QString(Status::Authenticated) << "" << true;
        QTest::newRow("teacher") << FakeBackend::payload(signInPayload("\"Teacher\"")) << QString(Status::Failed)
                                 << "Incorrect user credential provided" << false;
        QTest::newRow("no role") << FakeBackend::payload(signInPayload("null")) << QString(Status::Failed)
                                 << "Incorrect user credential provided" << false;
        QTest::newRow("no token") << FakeBackend::payload(signInPayload("\"Student\"", R"("deviceToken":"dev-9",)"))
                                  << QString(Status::Failed) << "Sign-in failed: the server did not start a session"
                                  << false;
        QTest::newRow("no user") << FakeBackend::payload(R"({"token":"t","deviceToken":"d"})")
                                 << QString(Status::Failed) << "" << false;
        QTest::newRow("device limit") << FakeBackend::error(400, "102", "Too many devices")
                                      << QString(Status::DeviceLimitExceeded) << "Too many devices" << false;
        QTest::newRow("other code") << FakeBackend::error(400, "\"101\"", "Wrong password") << QString(Status::Failed)
                                    << "Wrong password" << false;
        Reply dropped;
        dropped.dropConnection = true;
        QTest::newRow("connection failure")
            << dropped << QString(Status::Failed) << "Some error occurredConnection failed" << false;
        QTest::newRow("user of wrong form") << FakeBackend::payload(R"({"token":"t","user":{"id":5}})")
                                            << QString(Status::Failed) << "Some error occurred" << false;
    }
    void signInOutcomes()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("POST", "/user/login", reply);
        backend.on("GET", "/user/me", FakeBackend::payload(R"({"id":"u1","role":"Student","firstName":"Ann"})"));
        AuthState auth;
        QStringList trail;
        connect(&auth, &BaseState::changed, [&] { trail << auth.status(); });
        awaitTask(auth.login("ann", "pw"));
        QTEST(auth.status(), "status");
        QVERIFY2(message.isEmpty() ? auth.message().isEmpty() : auth.message().startsWith(message),
                 qPrintable(auth.message()));
        QCOMPARE(trail.first(), QString(Status::Authenticating));
        QCOMPARE(trail.last(), auth.status());
        PreferenceStore *prefs = env.preferences();
        QCOMPARE(prefs->containsKey("auth_user"), stored);
        QCOMPARE(prefs->containsKey("token"), stored);
        if (stored) {
            QCOMPARE(prefs->getString("token"), QString("tok-9"));
            QCOMPARE(prefs->getString("device_token"), QString("dev-9"));
            QCOMPARE(auth.user()->firstName, QString("Ann")); // the full record from /user/me
            QCOMPARE(backend.requestsTo("/user/me").value(0).header("authorization"), QByteArray("Bearer tok-9"));
            QVERIFY(awaitTask(auth.checkIsAuthenticated()));
        }
    }

    void unverifiedAddressKeepsDetails_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("verifyOn");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("codeQuery");
        QTest::newRow("149 e-mail") << QByteArray("149") << QByteArray(R"({"email":"ann@x.io"})")
                                    << QString(Status::EmailNotVerified) << "ann@x.io"
                                    << "EmailVerification" << QByteArray("Type=userverification&Email=ann%40x.io");
        QTest::newRow("150 phone") << QByteArray("150") << QByteArray(R"({"phone":"91987"})")
                                   << QString(Status::PhoneNotVerified) << "91987"
                                   << "PhoneVerification" << QByteArray("Phone=%2B91987&Type=userverification");
    }
    void unverifiedAddressKeepsDetails()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, args);
        QFETCH(QString, verifyOn);
        QFETCH(QString, method);
        QFETCH(QByteArray, codeQuery);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("POST", "/user/login", FakeBackend::error(400, code, "Verify first", args));
        AuthState auth;
        awaitTask(auth.login("ann", "pw"));
        QTEST(auth.status(), "status");
        QCOMPARE(auth.message(), QString("Verify first"));
        const Json expected = {
            {"email", "ann"}, {"password", "pw"}, {"verifyOn", toStd(verifyOn)}, {"verificationMethod", toStd(method)}};
        QCOMPARE(auth.temporary(), expected);
        QVERIFY(!env.preferences()->containsKey("token"));

        backend.on("GET", "/user/VerificationCode", FakeBackend::payload(R"({"verificationID":"v-7"})"));
        QCOMPARE(awaitTask(auth.requestUserVerfication()), std::optional<QString>("v-7"));
        QCOMPARE(backend.requestsTo("/user/VerificationCode").value(0).rawPath.split('?').value(1), codeQuery);

        // After the address is verified the second sign-in succeeds and forgets the details.
        backend.on("POST", "/user/login", FakeBackend::payload(signInPayload("\"student\"")));
        backend.on("GET", "/user/me", FakeBackend::payload(R"({"id":"u1"})"));
        awaitTask(auth.login("ann", "pw"));
        QCOMPARE(auth.status(), QString(Status::Authenticated));
        QCOMPARE(auth.temporary(), Json::object());
    }

    void readBackFailureLeavesNoSession()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("POST", "/user/login", FakeBackend::payload(signInPayload("\"Student\"")));
        backend.on("GET", "/user/me", FakeBackend::error(200, "1", "x"));
        AuthState auth;
        awaitTask(auth.login("ann", "pw"));
        QCOMPARE(auth.status(), QString(Status::Failed));
        QVERIFY(auth.message().startsWith("Some error occurred"));
        QVERIFY(env.preferences()->containsKey("token"));
        QVERIFY(!env.preferences()->containsKey("auth_user"));
        QVERIFY(!awaitTask(auth.checkIsAuthenticated()));
    }

    void checkIsAuthenticated_data()
    {
        QTest::addColumn<QString>("token");    // "" = not stored
        QTest::addColumn<QString>("authUser"); // "" = not stored
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("both") << "t"
                              << R"({"id":"u1","phone":"+1"})" << true;
        QTest::newRow("token only") << "t"
                                    << "" << false;
        QTest::newRow("user only") << ""
                                   << R"({"id":"u1"})" << false;
        QTest::newRow("user not JSON") << "t"
                                       << "{oops" << false;
        QTest::newRow("user is null") << "t"
                                      << "null" << false;
        QTest::newRow("user is a list") << "t"
                                        << "[]" << false;
        QTest::newRow("user member of wrong type") << "t"
                                                   << R"({"id":1})" << false;
    }
    void checkIsAuthenticated()
    {
        QFETCH(QString, token);
        QFETCH(QString, authUser);
        QFETCH(bool, signedIn);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        if (!token.isEmpty())
            awaitTask(env.preferences()->setString("token", token));
        if (!authUser.isEmpty())
            awaitTask(env.preferences()->setString("auth_user", authUser));
        AuthState auth;
        QSignalSpy changed(&auth, &BaseState::changed);
        QCOMPARE(awaitTask(auth.checkIsAuthenticated()), signedIn);
        QCOMPARE(auth.status(), QString(signedIn ? Status::Authenticated : Status::Failed));
        QCOMPARE(changed.size(), signedIn ? 1 : 0);
        QCOMPARE(auth.user().has_value(), signedIn);
        if (signedIn)
            QCOMPARE(auth.user()->mobile, QString("+1"));
    }

    void logoutKeepsDeviceTokenAndUser()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        PreferenceStore *prefs = env.preferences();
        awaitTask(prefs->setString("token", "t"));
        awaitTask(prefs->setString("auth_user", R"({"id":"u1"})"));
        awaitTask(prefs->setString("device_token", "dev-1"));
        awaitTask(prefs->setString("system_params", "{}"));
        AuthState auth;
        QVERIFY(awaitTask(auth.checkIsAuthenticated()));
        awaitTask(auth.logout());
        QCOMPARE(auth.status(), QString(Status::Failed));
        QCOMPARE(auth.user()->id, QString("u1"));
        QCOMPARE(prefs->keys(), QStringList{"device_token"});
        QCOMPARE(prefs->getString("device_token"), QString("dev-1"));
    }

    void requestWithEmptyTemporaryHasNoQuery()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/user/VerificationCode", FakeBackend::error(400, "7", "Unknown address"));
        AuthState auth;
        QCOMPARE(awaitTask(auth.requestUserVerfication()), std::optional<QString>(""));
        QCOMPARE(backend.requests().value(0).rawPath, QByteArray("/user/VerificationCode"));
        QCOMPARE(auth.message(), QString("Unknown address"));
        QCOMPARE(auth.codeStatus(), QString(Status::None));
        QCOMPARE(auth.status(), QString(""));
    }

    void codeStepRefusals_data()
    {
        QTest::addColumn<int>("operation"); // 0 forgot password, 1 verify, 2 reset
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::newRow("forgot password") << 0 << "/user/VerificationCode"
                                         << "GET";
        QTest::newRow("verify code") << 1 << "/user/verificationcode/verify"
                                     << "POST";
        QTest::newRow("reset password") << 2 << "/user/verificationcode/resetpassword"
                                        << "POST";
    }
    void codeStepRefusals()
    {
        QFETCH(int, operation);
        QFETCH(QString, path);
        QFETCH(QString, method);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on(method, path, FakeBackend::error(400, "11", "Code expired"));
        AuthState auth;
        QStringList trail;
        connect(&auth, &BaseState::changed, [&] { trail << auth.codeStatus(); });
        switch (operation) {
        case 0: QVERIFY(!awaitTask(auth.sendForgotPasswordVerificationCode("a@x.io"))); break;
        case 1: QVERIFY(!awaitTask(auth.verifyVerificationCode("v", "1"))); break;
        default: QCOMPARE(awaitTask(auth.resetPassword("r", "p")), std::optional<bool>(false)); break;
        }
        QCOMPARE(trail, QStringList({Status::Fetching, Status::Failed}));
        QCOMPARE(auth.message(), QString("Code expired"));

        backend.on(method, path, FakeBackend::payload(R"({"verificationID":"v-2","token":"r-2"})"));
        trail.clear();
        switch (operation) {
        case 0:
            QCOMPARE(awaitTask(auth.sendForgotPasswordVerificationCode("a@x.io")), std::optional<QString>("v-2"));
            break;
        case 1: QCOMPARE(awaitTask(auth.verifyVerificationCode("v", "1")), std::optional<QString>("r-2")); break;
        default: QCOMPARE(awaitTask(auth.resetPassword("r", "p")), std::optional<bool>(true)); break;
        }
        QCOMPARE(trail, QStringList({Status::Fetching, Status::Fetched}));
    }
};

QTEST_GUILESS_MAIN(TestAuth)
#include "tst_auth.moc"
