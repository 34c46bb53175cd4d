#include "debug_log.h"
#include "fake_backend.h"
#include "services/content.service.h"
#include "services/user.service.h"
#include "store/auth.module.h"
#include "store/content.module.h"
#include "store/device.module.h"
#include "store/statuses.h"
#include "store/user.module.h"
#include "test_support.h"
#include "utils/log_redaction.h"
#include <QtTest>

namespace {
// What the student and the backend hand the app in the journey below; none of it may reach
// the debug output.
const QStringList kPrivate{
    "Zelda",
    "Quintessa",
    "zelda.q@example.org",
    "zelda.q%40example.org",
    "9812345678",
    "zquint",
    "Pa55-word",
    "tok-Secret-771",
    "dev-Secret-552",
    "zelda-9931",
    "Quillford",
    "teal-7781",
    "R-55127",
    "84512345678",
    "mtg-pass-4471",
    "joinpwd-3391",
    "jointk-8812",
    "sdk-token-6612",
    "sig-Secret-42",
    "10.1.2.3",
    "Zelda's phone",
    "sysToken9",
    "0123456789abcdef0123456789abcdef",
};

Json user()
{
    return {{"id", "u-1"},
            {"role", "Student"},
            {"firstName", "Zelda"},
            {"lastName", "Quintessa"},
            {"email", "zelda.q@example.org"},
            {"phone", "+919812345678"},
            {"username", "zquint"},
            {"city", "Quillford"},
            {"profilePicture", "https://cdn.example.test/p/zelda-9931.png"},
            {"extraProperties", Json{{"colour", "teal-7781"}, {"rollNumber", "R-55127"}}.dump()},
            {"productVariants", Json::array()}};
}

Json liveClass()
{
    const std::string join = "https://meet.example.test/j/84512345678?pwd=joinpwd-3391&tk=jointk-8812";
    const Json meeting = {{"meetingId", "84512345678"},
                          {"password", "mtg-pass-4471"},
                          {"joining_Url", join},
                          {"token", "sdk-token-6612"},
                          {"ShowMeetingID", true}};
    return {{"id", "9"},
            {"type", "LiveClass"},
            {"title", "Algebra live"},
            {"externalService", {{"serviceProvider", "Zoom"}, {"serviceData", meeting.dump()}}},
            {"data", {{"joinUrl", join}}}};
}
} // namespace

// The debug output of a whole journey (sign-in with a code, profile, form, devices, a live
// class, a playback log elsewhere) keeps what it needs to be useful and nothing that names the
// student, their answers or a secret.
class TestLogRedaction : public QObject
{
    Q_OBJECT

private slots:
    void journeyLogHoldsNoPrivateData()
    {
        FakeBackend backend;
        FakeBackend logs;
        TestEnv env(backend.baseUrl(), "android");
        int signIns = 0;
        backend.on("POST", "/user/login", [&signIns](const FakeBackend::Request &) {
            if (signIns++ == 0)
                return FakeBackend::error(400, "149", "Please verify zelda.q@example.org",
                                          "{\"email\":\"zelda.q@example.org\"}");
            return FakeBackend::payloadOf(
                {{"token", "tok-Secret-771"}, {"deviceToken", "dev-Secret-552"}, {"user", user()}});
        });
        backend.on("GET", "/user/VerificationCode", FakeBackend::payloadOf({{"verificationID", "v-1"}}));
        backend.on("GET", "/user/me", FakeBackend::payloadOf(user()));
        backend.on("PUT", "/user/profile", FakeBackend::payloadOf(user()));
        backend.on(
            "POST", "/Form",
            FakeBackend::payloadOf(
                {{"id", "f-1"},
                 {"fields",
                  Json::array({{{"key", "colour"}, {"displayname", "Favourite colour"}, {"value", "teal-7781"}}})}}));
        backend.on(
            "POST", "/Form/Submission",
            FakeBackend::Reply{.body = QByteArray::fromStdString(
                                   Json{{"payload", {{"colour", "teal-7781"}}}, {"status", "Submitted"}}.dump())});
        backend.on("GET", "/devices",
                   FakeBackend::payloadOf(Json::array(
                       {{{"id", "3"}, {"deviceName", "Zelda's phone"}, {"ip", "10.1.2.3"}, {"platform", "android"}}})));
        backend.on("GET", "/content/9", FakeBackend::payloadOf(liveClass()));
        backend.on("POST", "/LiveClassAttendance/Mark",
                   FakeBackend::payloadOf(Json::array({{{"userID", "u-1"}, {"status", "Present"}}})));
        logs.on("POST", "/logs", FakeBackend::payload("true"));

        DebugLogCapture log;
        AuthState *auth = StoreRegistry::instance().authState();
        awaitTask(auth->login("zquint", "Pa55-word!"));
        QCOMPARE(auth->status(), QString(Status::EmailNotVerified));
        QCOMPARE(awaitTask(auth->requestUserVerfication()), QString("v-1"));
        awaitTask(auth->login("zquint", "Pa55-word!"));
        QCOMPARE(auth->status(), QString(Status::Authenticated));

        UserModel edited = *auth->user();
        edited.city = "Quillford";
        QVERIFY(awaitTask(StoreRegistry::instance().userState()->updateUserProfile(edited)));
        QVERIFY(awaitTask(UserService::getForm()));
        QCOMPARE(awaitTask(UserService::submitForm("7", R"({"colour":"teal-7781"})")), QString("Submitted"));
        awaitTask(StoreRegistry::instance().deviceState()->getUserDevices("zquint"));
        QVERIFY(awaitTask(StoreRegistry::instance().contentState()->fetchContentByIDFromAPI(9)));
        QVERIFY(awaitTask(ContentService::markLiveClassAttendance(Json::array({{{"userID", "u-1"}}}))));
        QVERIFY(awaitTask(ContentService::logRecordedVideo(logs.baseUrl() + "/logs?sig=sig-Secret-42", "pb-1",
                                                           Json::array({Json::array({0, 5})}), 5)));

        const QString text = log.text();
        for (const QString &value : kPrivate)
            QVERIFY2(!text.contains(value, Qt::CaseInsensitive), qPrintable(value));
        // Still a useful log: which requests went where, and the harmless parts of the replies.
        for (const QString &kept :
             {QString("/user/login"), QString("/user/VerificationCode?Type=********"), QString("\"id\":\"u-1\""),
              QString("\"status\":\"Present\""), QString("Algebra live"), QString(logs.baseUrl() + "/logs"),
              QString("\\\"password\\\":\\\"********\\\""), QString("Content-Type: application/json")})
            QVERIFY2(text.contains(kept), qPrintable(kept));
    }

    // Addresses in free text keep scheme, host and path; query values, user-info and fragments
    // go, and so do e-mail addresses.
    void addressesInText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("query values") << "GET https://api.example.test/user?Email=a%40b.io&Type=x done"
                                      << "GET https://api.example.test/user?Email=********&Type=******** done";
        QTest::newRow("user-info and fragment") << "to http://ann:pw@127.0.0.1:8080/p#access_token=t1"
                                                << "to http://127.0.0.1:8080/p";
        QTest::newRow("e-mail address") << "No account for ann.lee@example.org."
                                        << "No account for ********.";
        QTest::newRow("in a list") << "{Referer: https://com.example.app, Version: 1}"
                                   << "{Referer: https://com.example.app, Version: 1}";
        QTest::newRow("plain text") << "Connection failed"
                                    << "Connection failed";
    }
    void addressesInText()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QCOMPARE(LogRedaction::text(line), shown);
    }
};

QTEST_GUILESS_MAIN(TestLogRedaction)
#include "tst_log_redaction.moc"
