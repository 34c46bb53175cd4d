// Contract of the demo server's envelope, access checks, sign-in, codes, sessions and devices.
#include "demo_client.h"
#include "demo_data.h"
#include <QTest>

// Starts a demo server before each test function and data row, then sends it real requests through
// a DemoClient and checks status, headers and JSON. Tests that have a companion function ending in
// _data run once per row of its table, reading columns by name with QFETCH and QTEST. Since init()
// replaces both server and client, a session, used code or removed device in one test cannot leak
// into the next. Within a test the order of calls matters, because several of them spend a code,
// token or device that later calls look for.
class TstDemoAuth : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and, for table-driven ones, before each row.
    // The client is built after the server because it needs the running server's base URL.
    void init()
    {
        m_server = startDemoServer();
        m_client = std::make_unique<DemoClient>(m_server->baseUrl());
    }

    // A row with an empty header sends the client's default headers untouched, so its refusal
    // comes from the route, the body or the lack of a session. The client has not signed in here,
    // which is why plain GET /user/me gives 1012.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("header"); // "Name: value" to set ("Name:" removes)
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<bool>("invalidToken"); // www-authenticate names invalid_token
        QTest::newRow("no system token") << QByteArray("GET") << "/systemparameters" << QByteArray("AuthToken:")
                                         << QByteArray() << 401 << 1010 << false;
        QTest::newRow("wrong system token") << QByteArray("GET") << "/systemparameters" << QByteArray("AuthToken: nope")
                                            << QByteArray() << 401 << 1010 << false;
        QTest::newRow("wrong app key") << QByteArray("GET") << "/systemparameters" << QByteArray("android_appkey: 00")
                                       << QByteArray() << 401 << 1011 << false;
        QTest::newRow("no session") << QByteArray("GET") << "/user/me" << QByteArray() << QByteArray() << 401 << 1012
                                    << true;
        QTest::newRow("unknown session") << QByteArray("GET") << "/user/me"
                                         << QByteArray("Authorization: Bearer forged") << QByteArray() << 401 << 1012
                                         << true;
        // This row has no session either, yet expects 404 and not 401: an unknown path is reported
        // as such before sign-in matters.
        QTest::newRow("unknown route") << QByteArray("GET") << "/no/such/thing" << QByteArray() << QByteArray() << 404
                                       << 1004 << false;
        // A known path with an unsupported method is refused exactly like an unknown path, with
        // 404 and 1004 instead of 405.
        QTest::newRow("wrong method") << QByteArray("DELETE") << "/user/login" << QByteArray() << QByteArray() << 404
                                      << 1004 << false;
        QTest::newRow("malformed JSON") << QByteArray("POST") << "/user/login" << QByteArray()
                                        << QByteArray("{\"Username\":") << 400 << 1001 << false;
        QTest::newRow("body not an object")
            << QByteArray("POST") << "/user/login" << QByteArray() << QByteArray("[1,2]") << 400 << 1001 << false;
        // Code 1001 means the body is not a JSON object, while 1002 means the object was read but
        // a member is absent or has the wrong type. The next row gives Username as the number 7
        // and expects 1002 as well.
        QTest::newRow("missing member") << QByteArray("POST") << "/user/login" << QByteArray()
                                        << QByteArray("{\"Username\":\"student\"}") << 400 << 1002 << false;
        QTest::newRow("member of wrong type")
            << QByteArray("POST") << "/user/login" << QByteArray() << QByteArray("{\"Username\":7,\"Password\":\"x\"}")
            << 400 << 1002 << false;
        // Bad credentials are a 400 with code 100, not a 401, so a client can tell a failed
        // sign-in from a lost session.
        QTest::newRow("wrong password") << QByteArray("POST") << "/user/login" << QByteArray()
                                        << QByteArray("{\"Username\":\"student\",\"Password\":\"x\"}") << 400 << 100
                                        << false;
        QTest::newRow("unknown code request") << QByteArray("GET") << "/user/VerificationCode?Type=other&Email=a@b.c"
                                              << QByteArray() << QByteArray() << 400 << 1002 << false;
    }
    void refusals()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, body);
        if (!header.isEmpty()) {
            // Splits at the first colon: "Authorization: Bearer forged" gives the name
            // Authorization and the value "Bearer forged". "AuthToken:" leaves an empty value,
            // which is handed over as a null array to mean removal.
            const QByteArray value = header.mid(header.indexOf(':') + 1).trimmed();
            m_client->setHeader(header.left(header.indexOf(':')), value.isEmpty() ? QByteArray() : value);
        }
        const Answer a = m_client->call(method, path, body);
        QTEST(a.status, "status");
        QCOMPARE(a.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        // The envelope holds either an error or a payload, not both. The body is printed on
        // failure, since the status alone would not show which part is wrong.
        QVERIFY2(a.json.is_object() && a.json.contains("error") && !a.json.contains("payload"), a.body.constData());
        QTEST(a.errorCode().get<int>(), "errorCode");
        QVERIFY(a.json["error"]["message"].is_string());
        QVERIFY(a.json["error"]["args"].is_object());
        // Checked in both directions: the 401 rows for the system token and the app key must not
        // name invalid_token, or a client could mistake them for an expired session.
        QTEST(a.header("www-authenticate").contains("invalid_token"), "invalidToken");
    }

    // The first three rows reach the same account by name, by e-mail in different case and by a
    // phone number written with spaces. The last row expects the same code 100 as a wrong
    // password, and its empty argument skips the check of args.
    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("errorCode");     // 0 on success
        QTest::addColumn<QString>("argOrRole"); // the args member of the refusal, or the user's role
        QTest::newRow("student by name") << "student" << 200 << 0 << "Student";
        QTest::newRow("student by e-mail") << "STUDENT@quillbrook.test" << 200 << 0 << "Student";
        QTest::newRow("student by phone") << "+1 555 010 0001" << 200 << 0 << "Student";
        QTest::newRow("teacher") << "teacher" << 200 << 0 << "Teacher";
        QTest::newRow("e-mail unverified") << "newmail" << 400 << 149 << "email";
        QTest::newRow("phone unverified") << "newphone" << 400 << 150 << "phone";
        QTest::newRow("device limit") << "devices" << 400 << 102 << "deviceLimit";
        QTest::newRow("trainer cannot sign in") << "elena" << 400 << 100 << "";
    }
    void login()
    {
        QFETCH(QString, user);
        QFETCH(int, errorCode);
        QFETCH(QString, argOrRole);
        // The password is the same for each row, so the refusals stem from the state of the
        // account. For example, "devices" must give 400, code 102 and an args member named
        // deviceLimit.
        const Answer a = m_client->post("/user/login", {{"Username", user.toStdString()}, {"Password", "demo1234"}});
        QTEST(a.status, "status");
        if (errorCode == 0) {
            const Json p = a.payload();
            QVERIFY(p["token"].is_string() && p["deviceToken"].is_string());
            QCOMPARE(QString::fromStdString(p["user"]["role"].get<std::string>()), argOrRole);
        } else {
            QCOMPARE(a.errorCode().get<int>(), errorCode);
            if (!argOrRole.isEmpty())
                QVERIFY2(a.json["error"]["args"].contains(argOrRole.toStdString()), a.body.constData());
        }
    }

    // The values are percent-encoded because a bare plus sign in a query may be read as a space:
    // %2B919876543210 stands for +919876543210. The two rows also put Type and the address in
    // opposite order, so the server may not depend on their order.
    void unverifiedAccountsVerifyWithTheCode_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("query");
        QTest::newRow("e-mail") << "newmail"
                                << "Type=userverification&Email=newmail%40quillbrook.test";
        QTest::newRow("phone") << "newphone"
                               << "Phone=%2B919876543210&Type=userverification";
    }
    void unverifiedAccountsVerifyWithTheCode()
    {
        QFETCH(QString, user);
        QFETCH(QString, query);
        const Answer code = m_client->get("/user/VerificationCode?" + query);
        QCOMPARE(code.status, 200);
        const Json id = code.payload()["verificationID"];
        // A wrong code is refused with 1022 but does not use up the verificationID, since the same
        // id succeeds below with the right code.
        QCOMPARE_JSON(
            m_client->post("/user/verificationcode/verify", {{"verificationID", id}, {"verificationToken", "000000"}})
                .errorCode(),
            Json(1022));
        // An empty result from login() means the sign-in was refused; the account is still
        // unverified at this point.
        QVERIFY(m_client->login(user).isEmpty());
        QCOMPARE(
            m_client->post("/user/verificationcode/verify", {{"verificationID", id}, {"verificationToken", "123456"}})
                .status,
            200);
        QVERIFY(!m_client->login(user).isEmpty());
        // A code is good once.
        QCOMPARE_JSON(
            m_client->post("/user/verificationcode/verify", {{"verificationID", id}, {"verificationToken", "123456"}})
                .errorCode(),
            Json(1021));
    }

    // Walks the whole chain: request a code, exchange it for a reset token, then set the password
    // with that token. Each step needs the result of the one before.
    void forgottenPasswordIsResetThroughACode()
    {
        const Answer code = m_client->get("/user/VerificationCode?Type=forgotpassword&Email=student%40quillbrook.test");
        QCOMPARE(code.status, 200);
        const Answer verified =
            m_client->post("/user/verificationcode/verify",
                           {{"verificationID", code.payload()["verificationID"]}, {"verificationToken", "123456"}});
        // The reset call takes this new token in its verificationID member, not the id that came
        // with the code.
        const Json reset = verified.payload()["token"];
        QVERIFY(reset.is_string());
        QCOMPARE(m_client
                     ->post("/user/verificationcode/resetpassword",
                            {{"verificationID", reset}, {"resetPassword", "n3w-pass"}})
                     .status,
                 200);
        // The reset token works once. Its reuse gives 1023, distinct from the 1021 for a reused
        // code, and the password "again" must not take effect, as the sign-in with "n3w-pass"
        // below confirms.
        QCOMPARE_JSON(
            m_client
                ->post("/user/verificationcode/resetpassword", {{"verificationID", reset}, {"resetPassword", "again"}})
                .errorCode(),
            Json(1023));
        QVERIFY(m_client->login("student").isEmpty());
        QVERIFY(!m_client->login("student", "n3w-pass").isEmpty());
        QCOMPARE(m_client->get("/user/VerificationCode?Type=forgotpassword&Email=nobody%40x.test").status, 404);
    }

    void expiredSessionIsRenewedOnce()
    {
        demo::DemoSettings settings;
        // Replaces the server from init() with one whose sessions last 300 ms, so expiry can be
        // observed without a long wait.
        settings.tokenLifetimeMs = 300;
        m_server = startDemoServer(settings);
        m_client = std::make_unique<DemoClient>(m_server->baseUrl());
        const QString old = m_client->login("student");
        QCOMPARE(m_client->get("/user/me").status, 200);
        // QTRY_COMPARE repeats the request until it gives 401 or the macro times out, which avoids
        // a fixed sleep. It does not keep the answer, so the next line asks again to inspect the
        // headers.
        QTRY_COMPARE(m_client->get("/user/me").status, 401); // the session has run out
        const Answer expired = m_client->get("/user/me");
        QCOMPARE(expired.status, 401);
        QVERIFY(expired.header("www-authenticate").startsWith("Bearer"));

        // The expired token travels in its own header while Authorization still carries it too, so
        // renewal has to work without a valid session.
        m_client->setHeader("OldUserAuthenticationToken", old.toUtf8());
        const Answer renewed = m_client->get("/token/regenerate");
        QCOMPARE(renewed.status, 200);
        const QString fresh = QString::fromStdString(renewed.payload()["token"].get<std::string>());
        QVERIFY(fresh != old);
        QCOMPARE(m_client->get("/user/me").status, 401); // the old token stays expired
        m_client->setHeader("Authorization", "Bearer " + fresh.toUtf8());
        QCOMPARE(m_client->get("/user/me").status, 200);
        // A second renewal of the same old token (overlapping requests) is still granted.
        QCOMPARE(m_client->get("/token/regenerate").status, 200);

        // Authorization now holds the renewed token, yet an unknown old token is still refused:
        // renewal is decided by the old token.
        m_client->setHeader("OldUserAuthenticationToken", "never-issued");
        QCOMPARE(m_client->get("/token/regenerate").status, 401);
    }

    void deviceLimitIsLiftedByAReset()
    {
        // The list is asked for by user name without signing in, because this account is refused
        // at sign-in until a device is removed.
        const Answer list = m_client->get("/devices?Username=devices");
        QCOMPARE(list.status, 200);
        QCOMPARE(list.payload().size(), size_t(4));
        // Ids are strings that hold positive integers, and ip is null.
        for (const Json &d : list.payload()) {
            QVERIFY(d["id"].is_string() && d["ip"].is_null());
            QVERIFY(QString::fromStdString(d["id"].get<std::string>()).toInt() > 0);
        }
        const Json reset = {{"deviceID", "302"}, {"username", "devices"}};
        // The same request is sent three times with three outcomes: refused with 137, then
        // granted, then 404 because device 302 is gone. The list shrinks from 4 to 3, which makes
        // room for the sign-in below.
        QCOMPARE_JSON(m_client->post("/device/reset", reset).errorCode(), Json(137));
        QCOMPARE(m_client->post("/device/reset", reset).status, 200);
        QCOMPARE(m_client->post("/device/reset", reset).status, 404);
        QCOMPARE(m_client->get("/devices?Username=devices").payload().size(), size_t(3));
        QVERIFY(!m_client->login("devices").isEmpty());
        QCOMPARE(m_client->get("/devices?Username=nobody").status, 404);
    }

private:
    // Declared before the client, so on destruction the client goes first and the server it talks
    // to goes last.
    std::unique_ptr<demo::DemoServer> m_server;
    std::unique_ptr<DemoClient> m_client;
};

// Runs the tests on a QCoreApplication, which gives an event loop for networking without needing a
// display.
QTEST_GUILESS_MAIN(TstDemoAuth)
#include "tst_demo_auth.moc"
