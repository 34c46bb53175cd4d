/*
 * Tests live classes from a row's time text and join options up to the drawn list, using a fake
 * backend, a recording URL opener and a scripted native channel. A tap makes LiveClassItem fetch
 * the content's details; the openInSDK setting and the platform then decide whether the address is
 * opened, a toast is shown or ZoomMeetingSdk calls the channel. The fixture owns the call log and
 * the replies that the channel points to, and setUpEnv() connects them. init() creates the backend
 * before the environment, which needs its address, and cleanup() takes them down in reverse.
 */
#include "components/toaster.h"
#include "components/url_launcher.h"
#include "content/live_class_item.h"
#include "content/upcoming_content_controller.h"
#include "fake_backend.h"
#include "platform/meeting_bridge.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "screen_host.h"
#include "scripted_channel.h"
#include "store/auth.module.h"
#include "test_support.h"
#include "utils/app_config.h"
#include <QtTest>

namespace {
// Written by the opener installed in initTestCase(). These are globals because that opener stays
// in place for all tests, so init() has to reset them each time.
QStringList g_opened;
bool g_openSucceeds = true;

// Builds the detailed content as the backend replies with it. The extra properties travel as a
// string holding JSON, not as a nested object: {1, 2} is sent as the text "[1,2]". A null extra
// leaves the key out.
Json liveClass(const char *id, const Json &data, const Json &extra = nullptr)
{
    Json content = {{"id", id}, {"type", "LiveClass"}, {"title", "Algebra live"}, {"data", data}};
    if (!extra.is_null())
        content["extraProperties"] = extra.dump();
    return content;
}

// Builds the short form a list holds. It carries no data map, so a join has to fetch the details
// for this id first.
ContentModel row(const char *id)
{
    return ContentModel::fromJson({{"id", id}, {"type", "liveclass"}, {"title", "Algebra live"}});
}
} // namespace

// The live class row (time window, joining by address or through the meeting SDK, attendance),
// the meeting bridge's messages, and the upcoming list.
class TestLiveClass : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeBackend> backend;
    // Declared after the backend, so that it is also destroyed first if cleanup() has not done it.
    std::unique_ptr<TestEnv> env;
    // The channel keeps plain pointers to this log and to the two members below. They must outlive
    // it, so cleanup() replaces the platform instance while the fixture still exists.
    QList<QPair<QString, Json>> calls;
    QHash<QString, QList<Json>> replies;
    // Empty until the channel is subscribed to, which lets a test check for the subscription by
    // testing this for a target.
    std::function<void(const Json &)> events;

    // Runs from init() for "linux" and may run again inside a test for another platform. The
    // second run replaces the environment and the channel but keeps the log and the replies, so
    // replies can be set before or after it.
    void setUpEnv(const QString &platform)
    {
        env = std::make_unique<TestEnv>(backend->baseUrl(), platform);
        // Changes a copy and sets it as a whole, so the remaining settings keep their values.
        AppConfig config = AppConfig::current();
        config.meetingDomain = "meet.example.test";
        config.meetingToken = "built.in.token";
        AppConfig::setCurrent(config);
        // Both keys are needed for a signed-in user. Each write is awaited, so a row created
        // afterwards finds them.
        awaitTask(env->preferences()->setString("token", "t"));
        awaitTask(env->preferences()->setString(
            "auth_user", R"({"id":"42","firstName":"Ada","lastName":"Lovelace","email":"ada@example.test"})"));
        auto channel = std::make_unique<ScriptedChannel>();
        // The pointers have to be set before the channel is moved into the platform object, as the
        // test has no access to it afterwards.
        channel->calls = &calls;
        channel->replies = &replies;
        channel->events = &events;
        ZoomMeetingSdkPlatform::setInstance(std::make_unique<ZoomMeetingSdkChannel>(std::move(channel)));
    }
    QList<QString> methods() const
    {
        QList<QString> out;
        for (const auto &call : calls)
            out << call.first;
        return out;
    }

private slots:
    void initTestCase()
    {
        // The scene test relies on this zone: 10:00 UTC on 5 March is drawn as 11:00AM. Tests that
        // need another zone go through inZone().
        qputenv("TZ", "Europe/Berlin");
        // The address is recorded even when opening is made to fail. The flag is read at each
        // call, so a test can flip it between two taps.
        UrlLauncher::setOpenerForTests([](const QString &url) {
            g_opened << url;
            return g_openSucceeds;
        });
    }
    void init()
    {
        backend = std::make_unique<FakeBackend>();
        calls.clear();
        replies.clear();
        events = nullptr;
        g_opened.clear();
        g_openSucceeds = true;
        ToastHost::instance()->clearHistory();
        // Comes last, since it needs the new backend's address and hands out pointers to the log
        // cleared above.
        setUpEnv("linux");
    }
    void cleanup()
    {
        env.reset();
        backend.reset();
        ZoomMeetingSdkPlatform::setInstance(nullptr);
    }

    // The written fields are read as UTC and shown in the device's zone.
    void timeWindow_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("detail");
        // Berlin is one hour ahead of UTC in March, so 10:00 and 14:30 become 11:00AM and 03:30PM.
        QTest::newRow("Berlin, no zone counts as UTC") << QByteArray("Europe/Berlin") << "2024-03-05T10:00:00"
                                                       << "2024-03-05T14:30:00"
                                                       << "05-Mar-24 11:00AM - 05-Mar-24 03:30PM";
        // In July the offset is two hours: 22:15 UTC is 00:15 on the next day, written as 12:15AM
        // with the date moved on to 2 July.
        QTest::newRow("Berlin, summer time") << QByteArray("Europe/Berlin") << "2024-07-01T22:15:00Z"
                                             << "2024-07-01T23:45:00Z"
                                             << "02-Jul-24 12:15AM - 02-Jul-24 01:45AM";
        QTest::newRow("Karachi, no zone counts as UTC") << QByteArray("Asia/Karachi") << "2024-03-05T10:00:00"
                                                        << "2024-03-05T14:30:00"
                                                        << "05-Mar-24 03:00PM - 05-Mar-24 07:30PM";
        // Five hours behind UTC, so 02:00 falls on the evening before, while the end stays on 5
        // March. Start and end therefore carry their own dates.
        QTest::newRow("New York, the day before") << QByteArray("America/New_York") << "2024-03-05T02:00:00"
                                                  << "2024-03-05T13:05:00"
                                                  << "04-Mar-24 09:00PM - 05-Mar-24 08:05AM";
        // A window needs both ends. With either one missing the row falls back to "Live Class"
        // instead of showing half a range.
        QTest::newRow("no end") << QByteArray("Europe/Berlin") << "2024-03-05T10:00:00"
                                << ""
                                << "Live Class";
        QTest::newRow("no start") << QByteArray("Europe/Berlin") << ""
                                  << "2024-03-05T10:00:00"
                                  << "Live Class";
    }
    void timeWindow()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // An empty column leaves the key out of the JSON altogether, so these rows test a missing
        // field and not an empty text.
        Json json = {{"id", "1"}, {"type", "liveclass"}};
        if (!from.isEmpty())
            json["availableFrom"] = from.toStdString();
        if (!to.isEmpty())
            json["availableTo"] = to.toStdString();
        // The row is created and read inside the callback, so that its text is formed while the
        // zone is in force.
        inZone(zone, [&] {
            LiveClassItem item;
            item.setContent(ContentModel::fromJson(json));
            QTEST(item.detailText(), "detail");
            // The JSON has no title, and the row then shows the text "null".
            QCOMPARE(item.title(), QString("null"));
        });
    }

    void registrantCredentials_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("tk");
        // The values are percent-decoded: "a%20b" comes back as "a b".
        QTest::newRow("both") << "https://meet.example.test/j/1?pwd=a%20b&tk=T1"
                              << "a b"
                              << "T1";
        QTest::newRow("no query") << "https://meet.example.test/j/1"
                                  << ""
                                  << "";
        QTest::newRow("not a url") << "::::"
                                   << ""
                                   << "";
    }
    void registrantCredentials()
    {
        QFETCH(QString, url);
        // value() gives an empty string for an absent key, so a row expecting no credentials
        // passes whether the key is absent or empty.
        const QHash<QString, QString> credentials = LiveClassItem::getRegistrantCredentials(url);
        QTEST(credentials.value("pwd"), "pwd");
        QTEST(credentials.value("tk"), "tk");
    }

    // The join options from the settings map and the signed-in user.
    void meetingOptions_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("expected"); // the options' JSON, or "none"
        const QByteArray ada = R"({"id":"42","firstName":"Ada","lastName":"Lovelace","email":"ada@x.test"})";
        // The one row that lists the complete map. Switches leave as the texts "true" and "false",
        // not as booleans, and ShowMeetingID in the settings becomes showMeetingID in the options.
        QTest::newRow("plain") << QByteArray(R"({"meetingId":"m1","password":"p1","ShowMeetingID":true})") << ada
                               << QByteArray(
                                      R"({"userId":"42","meetingId":"m1","meetingPassword":"p1",)"
                                      R"("displayName":"Ada Lovelace","waterMark":"ada@x.test",)"
                                      R"("showMeetingID":"true","showMeetingPassword":"false",)"
                                      R"("showParticipantsButton":"false","showInviteUrl":"false",)"
                                      R"("disableDialIn":"true","disableDrive":"true","disableInvite":"true",)"
                                      R"("disableShare":"false","noDisconnectAudio":"false","noAudio":"false"})");
        // The text "TRUE" counts as allowed in spite of its capitals. The address then supplies
        // the credentials: pwd "rp" replaces the password "p1", and tk becomes the webinarToken.
        QTest::newRow("registrants, pwd and tk")
            << QByteArray(R"({"meetingId":"m1","password":"p1","registrantAllow":"TRUE",)"
                          "\"joining_Url\":\"https://meet.example.test/j/1?pwd=rp&tk=wt\"}")
            << ada << QByteArray(R"({"meetingPassword":"rp","webinarToken":"wt"})");
        // Without a pwd in the address the password "p1" stays, while tk is still taken over. The
        // boolean form of registrantAllow works too, and a missing meetingId becomes an empty
        // text.
        QTest::newRow("registrants without pwd")
            << QByteArray("{\"password\":\"p1\",\"registrantAllow\":true,\"joining_Url\":\"https://m.test/j?tk=wt\"}")
            << ada << QByteArray(R"({"meetingId":"","meetingPassword":"p1","webinarToken":"wt"})");
        // With registrantAllow missing, both values in the address are ignored: "rp" does not
        // replace "p1" and no webinarToken is added.
        QTest::newRow("registrants not allowed")
            << QByteArray("{\"password\":\"p1\",\"joining_Url\":\"https://m.test/j?pwd=rp&tk=wt\"}") << ada
            << QByteArray(R"({"meetingPassword":"p1"})");
        QTest::newRow("no last name") << QByteArray("{}") << QByteArray(R"({"id":"7","firstName":"Ada"})")
                                      << QByteArray(R"({"userId":"7","displayName":"Ada ","waterMark":""})");
        // A missing key is tolerated, as the "{}" row above shows, but a present value that is not
        // text gives no options at all. The password row does the same with null.
        QTest::newRow("meeting id not text") << QByteArray(R"({"meetingId":5})") << ada << QByteArray("none");
        QTest::newRow("password not text") << QByteArray(R"({"password":null})") << ada << QByteArray("none");
    }
    void meetingOptions()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, expected);
        const auto options =
            LiveClassItem::meetingOptions(Json::parse(settings.toStdString()), Json::parse(user.toStdString()));
        if (expected == "none") {
            QVERIFY(!options);
            return;
        }
        QVERIFY(options);
        const Json json = options->toJson();
        const Json want = Json::parse(expected.toStdString());
        // Only the "plain" row starts like this. Its dumped texts are compared, so an additional
        // key or a changed order fails as well; the other rows check just the keys they list.
        if (expected.startsWith(R"({"userId":"42","meetingId":"m1")")) // the whole map, in order
            QCOMPARE(QString::fromStdString(json.dump()), QString::fromStdString(want.dump()));
        // The default of value() turns a missing key into null, so the comparison fails with a
        // readable text instead of throwing.
        for (const auto &[key, value] : want.items())
            QCOMPARE(QString::fromStdString(json.value(key, Json()).dump()), QString::fromStdString(value.dump()));
        if (!want.contains("webinarToken"))
            QVERIFY(!json.contains("webinarToken"));
    }

    // A tap on a desktop: by the joining address, or "Live Class Not Supported" for SDK classes.
    void tapOnDesktop_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("by address") << QByteArray("{\"joining_Url\":\"https://meet.example.test/j/1\"}")
                                    << QStringList{"https://meet.example.test/j/1"} << QStringList{};
        // The SDK setting wins over an address: the row has both, yet nothing is opened and the
        // toast appears.
        QTest::newRow("SDK text true") << QByteArray(
            "{\"openInSDK\":\"true\",\"joining_Url\":\"https://meet.example.test/j/1\"}")
                                       << QStringList{} << QStringList{"Live Class Not Supported"};
        QTest::newRow("SDK boolean true")
            << QByteArray(R"({"openInSDK":true})") << QStringList{} << QStringList{"Live Class Not Supported"};
        // The text is compared exactly, unlike registrantAllow: "True" does not select the SDK, so
        // the address is opened.
        QTest::newRow("capital True is not SDK")
            << QByteArray("{\"openInSDK\":\"True\",\"joining_Url\":\"https://meet.example.test/j/2\"}")
            << QStringList{"https://meet.example.test/j/2"} << QStringList{};
        // With neither an SDK setting nor an address the tap ends silently, with no toast. Data of
        // the wrong shape, as in the next row, is reported.
        QTest::newRow("no address") << QByteArray(R"({})") << QStringList{} << QStringList{};
        QTest::newRow("data not a map") << QByteArray(R"([1])") << QStringList{}
                                        << QStringList{"Content access not allowed"};
    }
    void tapOnDesktop()
    {
        QFETCH(QByteArray, data);
        backend->on("GET", "/content/31", FakeBackend::payloadOf(liveClass("31", Json::parse(data.toStdString()))));
        LiveClassItem item;
        item.setContent(row("31"));
        awaitTask(item.performAction());
        QTEST(g_opened, "opened");
        QTEST(ToastHost::instance()->history(), "toasts");
        // On a desktop neither the native channel nor the attendance request is used, even in the
        // rows where an address was opened.
        QVERIFY(methods().isEmpty());
        QVERIFY(backend->requestsTo("/LiveClassAttendance/Mark").isEmpty());
    }

    // The spinner holds for a moment after the join, taps are ignored meanwhile, a second tap
    // reuses the content, and failures end the spinner at once.
    void spinnerAndSecondTap()
    {
        backend->on("GET", "/content/31",
                    FakeBackend::payloadOf(liveClass("31", {{"joining_Url", "https://meet.example.test/j/1"}})));
        LiveClassItem item;
        item.setContent(row("31"));
        // The action finishes while the row is still loading, because the spinner outlasts the
        // join. The tap below falls into that period and must not open a second address.
        awaitTask(item.performAction());
        QVERIFY(item.isLoading());
        item.tap(); // ignored
        runEventsFor(50);
        QCOMPARE(g_opened.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!item.isLoading(), 3000);
        // Once the spinner has ended the same row joins again: two addresses opened, but one
        // content request in total.
        awaitTask(item.performAction());
        QCOMPARE(g_opened.size(), 2);
        QCOMPARE(backend->requestsTo("/content/31").size(), 1);

        // The opener now reports failure. The content loads normally, and the spinner is already
        // off when the action returns, without any toast.
        g_openSucceeds = false;
        LiveClassItem failing;
        failing.setContent(row("31"));
        awaitTask(failing.performAction());
        QVERIFY(!failing.isLoading());
        QVERIFY(ToastHost::instance()->history().isEmpty());

        // The history was empty up to here, so the one toast found below comes from this refused
        // request.
        backend->on("GET", "/content/32", FakeBackend::error(500, "E", "broken"));
        LiveClassItem refused;
        refused.setContent(row("32"));
        awaitTask(refused.performAction());
        QVERIFY(!refused.isLoading());
        QCOMPARE(ToastHost::instance()->history(), QStringList{"Content access not allowed"});

        // The extra properties arrive as "[1,2]", which is readable JSON but not a map. The check
        // is that this ends the spinner too instead of leaving the row busy.
        backend->on("GET", "/content/33", FakeBackend::payloadOf(liveClass("33", Json::object(), {1, 2})));
        LiveClassItem badExtra;
        badExtra.setContent(row("33"));
        awaitTask(badExtra.performAction());
        QVERIFY(!badExtra.isLoading());
    }

    // On Android the merged options go out in one "joinMeeting" and the attendance follows.
    void androidJoinMarksAttendance()
    {
        // Replaces the desktop environment from init() before the row is created, so the row runs
        // as on Android from the start.
        setUpEnv("android");
        backend->on("POST", "/LiveClassAttendance/Mark", FakeBackend::payload("true"));
        // The settings come from two places: meetingId from data, token and ShowInviteUrl from the
        // extra properties. The class's own token is the one sent, not "built.in.token" from the
        // configuration, while the domain does come from the configuration.
        backend->on("GET", "/content/31",
                    FakeBackend::payloadOf(liveClass("31", {{"openInSDK", "true"}, {"meetingId", "m1"}},
                                                     {{"token", "class.token"}, {"ShowInviteUrl", true}})));
        LiveClassItem item;
        item.setContent(row("31"));
        QTRY_VERIFY(item.findChild<AuthState *>()->user()); // the row's own store reads the signed-in user
        awaitTask(item.performAction());
        // The attendance request can still be on its way when the action has finished, so its
        // arrival is waited for.
        QTRY_COMPARE(backend->requestsTo("/LiveClassAttendance/Mark").size(), 1);
        QCOMPARE(methods(), QList<QString>{"joinMeeting"});
        const Json sent = calls.first().second;
        QCOMPARE(QString::fromStdString(sent["domain"].get<std::string>()), QString("meet.example.test"));
        QCOMPARE(QString::fromStdString(sent["jwtToken"].get<std::string>()), QString("class.token"));
        QCOMPARE(QString::fromStdString(sent["showInviteUrl"].get<std::string>()), QString("true"));
        QCOMPARE(QString::fromStdString(sent["displayName"].get<std::string>()), QString("Ada Lovelace"));

        const Json body = Json::parse(backend->requestsTo("/LiveClassAttendance/Mark").first().body.toStdString());
        QVERIFY(body.is_array() && body.size() == 1);
        const Json &record = body[0];
        // The time differs on each run, so the text is cut before ",\"timeIn\"" and the expected
        // part has no closing brace. This relies on the record keeping its keys in the order they
        // were added.
        QCOMPARE(QString::fromStdString(record.dump()).section(",\"timeIn\"", 0, 0),
                 QString(R"({"contentID":"31","userID":"42","status":"Present","attendedFrom":"Online")"));
        // The time has exactly three digits of milliseconds and no zone suffix; the anchors reject
        // a trailing "Z" or offset.
        QVERIFY(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$)")
                    .match(QString::fromStdString(record["timeIn"].get<std::string>()))
                    .hasMatch());
        QCOMPARE(record["isMarkLate"], Json(false));
        QCOMPARE(record["isLeftEarly"], Json(false));
        QVERIFY(ToastHost::instance()->history().isEmpty());
    }

    void attendanceResult()
    {
        LiveClassItem item;
        backend->on("POST", "/LiveClassAttendance/Mark", FakeBackend::payload("true"));
        QVERIFY(awaitTask(item.markLiveClassAttendance("31", "42")));
        // Swaps in an environment whose address is not the fake backend's. The same item then gets
        // false, so the call uses the environment current at that moment and not the one the item
        // was created under.
        env = std::make_unique<TestEnv>("http://127.0.0.1:9");
        QVERIFY(!awaitTask(item.markLiveClassAttendance("31", "42")));
    }

    // iOS: init, the event subscription only when ready, join, then status polls until the end.
    void iosJoinAndPolling_data()
    {
        QTest::addColumn<int>("initReply");
        QTest::newRow("ready") << 0;
        QTest::newRow("not ready") << 1;
    }
    void iosJoinAndPolling()
    {
        QFETCH(int, initReply);
        replies["init"] = {Json::array({initReply})};
        replies["join"] = {Json(true)};
        // One reply for each poll: nothing yet, in the meeting, ended. Neither of the first two
        // stops the polling.
        replies["meeting_status"] = {Json::array(), Json::array({"MEETING_STATUS_INMEETING"}),
                                     Json::array({"MEETING_STATUS_ENDED"})};
        // Created without a parent, so nothing but the bridge itself can delete it; the QPointer
        // turns null when it does.
        QPointer<ZoomMeetingSdk> bridge = new ZoomMeetingSdk();
        bridge->setStatusPollInterval(20);
        ZoomMeetingOptions meeting;
        meeting.meetingId = "m1";
        // The result is false in both rows although the channel answers the join with true, so
        // this value does not tell whether the join worked.
        QCOMPARE(awaitTask(bridge->joinMeetingForIOS({"d", "t"}, meeting)), false);
        QCOMPARE(bool(events), initReply == 0);
        QVERIFY(bridge->polling());
        QTRY_VERIFY(!bridge); // it deletes itself once the meeting has ended
        // The list is the same for both rows: a failed init prevents the event subscription but
        // not the join or the polling. Exactly three polls also prove that none follows the ended
        // status.
        QCOMPARE(methods(), (QList<QString>{"init", "join", "meeting_status", "meeting_status", "meeting_status"}));
        QCOMPARE(QString::fromStdString(calls[2].second.dump()), QString(R"({"meetingId":"m1"})"));
    }

    // The status polling belongs to the row that joined: it ends when the row goes away.
    void iosPollingEndsWithTheRow()
    {
        setUpEnv("ios");
        // No status reply is scripted, in particular none that says the meeting has ended, so the
        // end of the bridge below is down to the deleted row.
        replies["init"] = {Json::array({0})};
        replies["join"] = {Json(true)};
        backend->on("POST", "/LiveClassAttendance/Mark", FakeBackend::payload("true"));
        backend->on("GET", "/content/31",
                    FakeBackend::payloadOf(liveClass("31", {{"openInSDK", "true"}, {"meetingId", "m1"}})));
        auto *item = new LiveClassItem;
        item->setContent(row("31"));
        QTRY_VERIFY(item->findChild<AuthState *>()->user()); // the row's own store reads the signed-in user
        awaitTask(item->performAction());
        // The bridge is looked up among the row's children. That parent link is what ties its
        // lifetime to the row.
        QVERIFY(waitFor([&] { return item->findChild<ZoomMeetingSdk *>() != nullptr; }));
        QPointer<ZoomMeetingSdk> bridge = item->findChild<ZoomMeetingSdk *>();
        QVERIFY(waitFor([&] { return bridge && bridge->polling(); }));
        // Deleting a QObject deletes its children on the spot, so the check below needs no
        // waiting.
        delete item;
        QVERIFY(!bridge);
    }

    void withoutNativeSideJoinFailsQuietly()
    {
        setUpEnv("android");
        // Has to follow setUpEnv(), which installs the scripted channel.
        ZoomMeetingSdkPlatform::setInstance(nullptr); // the default: no native side
        backend->on("GET", "/content/31", FakeBackend::payloadOf(liveClass("31", {{"openInSDK", "true"}})));
        LiveClassItem item;
        item.setContent(row("31"));
        QTRY_VERIFY(item.findChild<AuthState *>()->user());
        awaitTask(item.performAction());
        // A toast could still appear after the action has returned, so events run a little longer
        // before the history is checked.
        runEventsFor(100);
        QVERIFY(ToastHost::instance()->history().isEmpty());
    }

    // The Reminders list: live classes only, in the reply's order, any letter case.
    void upcomingList_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("state");
        // The ids come out as 2, 1, the order of the reply and not sorted, with the video between
        // them dropped.
        QTest::newRow("two classes and a video") << QByteArray(
            R"([{"id":"2","type":"liveClass"},{"id":"9","type":"recordedVideos"},{"id":"1","type":"LIVECLASS"}])")
                                                 << QStringList{"2", "1"} << "loaded";
        QTest::newRow("only study material")
            << QByteArray(R"([{"id":"3","type":"StudyMaterial"}])") << QStringList{} << "empty";
        // "error" and "drop" are keywords that upcomingList() turns into a failing reply; the
        // other rows hold the payload itself. A payload that is no list ends in the same state as
        // an unreachable backend.
        QTest::newRow("error reply") << QByteArray("error") << QStringList{} << "connectionFailed";
        QTest::newRow("unreachable") << QByteArray("drop") << QStringList{} << "connectionFailed";
        QTest::newRow("unreadable list") << QByteArray(R"({"id":"2"})") << QStringList{} << "connectionFailed";
    }
    void upcomingList()
    {
        QFETCH(QByteArray, reply);
        if (reply == "error")
            backend->on("GET", "/content/upcoming", FakeBackend::error(500, "E", "broken"));
        else if (reply == "drop")
            backend->on("GET", "/content/upcoming", FakeBackend::dropped());
        else
            backend->on("GET", "/content/upcoming", FakeBackend::payload(reply));
        UpcomingContentController controller;
        // The controller starts out as loading before anything has been requested, so a screen has
        // a defined state from its first frame.
        QCOMPARE(enumText(controller.loadState()), QString("loading"));
        awaitTask(controller.initializeState());
        QStringList ids;
        for (const QVariant &v : controller.liveClasses())
            ids << v.value<ContentModel>().id.value_or("");
        QTEST(ids, "ids");
        QTEST(enumText(controller.loadState()), "state");

        // A new visit asks again (a dropped request may have been sent twice by the network layer).
        const qsizetype asked = backend->requestsTo("/content/upcoming").size();
        UpcomingContentController again;
        awaitTask(again.initializeState());
        QCOMPARE(backend->requestsTo("/content/upcoming").size(), asked + 1);
    }

    // The Reminders destination drawn: a card per live class with its window, and a tap joins.
    void remindersScene()
    {
        // The first class has a window and the second has none, so one scene covers both forms of
        // the detail line. No reply is set for class 32, as its row is not tapped.
        Json classes = Json::array({{{"id", "31"},
                                     {"type", "LiveClass"},
                                     {"title", "Algebra live"},
                                     {"availableFrom", "2024-03-05T10:00:00"},
                                     {"availableTo", "2024-03-05T11:00:00"}},
                                    {{"id", "32"}, {"type", "liveclass"}, {"title", "Geometry live"}}});
        backend->on("GET", "/content/upcoming", FakeBackend::payloadOf(classes));
        backend->on("GET", "/content/31",
                    FakeBackend::payloadOf(liveClass("31", {{"joining_Url", "https://meet.example.test/j/31"}})));
        ScreenHost host("content/UpcomingContentUI.qml", QSize(649, 700));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QVERIFY(waitFor([&] { return visibleItems(host.screen(), "liveClassRow").size() == 2; }));
        const QList<QQuickItem *> rows = visibleItems(host.screen(), "liveClassRow");
        QCOMPARE(rows[0]->property("text").toString(), QString("Algebra live"));
        QCOMPARE(findItem(rows[0], "liveClassDetail")->property("text").toString(),
                 QString("05-Mar-24 11:00AM - 05-Mar-24 12:00PM"));
        QCOMPARE(findItem(rows[1], "liveClassDetail")->property("text").toString(), QString("Live Class"));
        // Emits the row's signal by name, without depending on its position in the window. The
        // call returns false if the row has no such signal.
        QVERIFY(QMetaObject::invokeMethod(rows[0], "clicked"));
        // The spinner stays on for a moment after the join, so waiting for it first does not miss
        // it even when the address opens quickly.
        QVERIFY(waitFor([&] { return findItem(rows[0], "liveClassSpinner")->isVisible(); }));
        QVERIFY(waitFor([&] { return g_opened == QStringList{"https://meet.example.test/j/31"}; }));
        QVERIFY(!findItem(host.screen(), "noUpcomingEvents")->isVisible());
    }

    // With the backend unreachable Reminders shows the connection-failed view, and "Retry"
    // brings the list once the backend answers again.
    void remindersFailureAndRetry()
    {
        backend->on("GET", "/content/upcoming", FakeBackend::dropped());
        ScreenHost host("content/UpcomingContentUI.qml", QSize(649, 700));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        // The view is found while it is still hidden, so one pointer serves for both its
        // appearance and its disappearance after the retry.
        QQuickItem *failed = findItem(host.screen(), "ConnectionFailedUI");
        QVERIFY(waitFor([&] { return failed->isVisible(); }));
        QVERIFY(!findItem(host.screen(), "noUpcomingEvents")->isVisible());

        // Takes the place of the dropped reply for the same path, and must do so before "Retry"
        // sends the next request.
        backend->on(
            "GET", "/content/upcoming",
            FakeBackend::payloadOf(Json::array({{{"id", "32"}, {"type", "liveclass"}, {"title", "Geometry live"}}})));
        QVERIFY(QMetaObject::invokeMethod(findItem(failed, "retryButton"), "clicked"));
        QVERIFY(waitFor([&] { return visibleItems(host.screen(), "liveClassRow").size() == 1; }));
        QVERIFY(!failed->isVisible());
    }

    // A screen or a row that goes away while its request is still running leaves nothing
    // behind: no crash, no address opened, no toast.
    void closedMidRequest()
    {
        FakeBackend::Reply slowList = FakeBackend::payloadOf(Json::array({{{"id", "31"}, {"type", "liveclass"}}}));
        // The delay leaves time to destroy the receiver between the arrival of the request at the
        // backend and its reply.
        slowList.delayMs = 300;
        backend->on("GET", "/content/upcoming", slowList);
        FakeBackend::Reply slowClass =
            FakeBackend::payloadOf(liveClass("31", {{"joining_Url", "https://meet.example.test/j/1"}}));
        slowClass.delayMs = 300;
        backend->on("GET", "/content/31", slowClass);
        {
            ScreenHost host("content/UpcomingContentUI.qml", QSize(649, 700));
            QVERIFY2(host.screen(), qPrintable(host.error()));
            // Makes sure the request is really under way. The host is then destroyed at the end of
            // this block, while the reply is still held back.
            QVERIFY(waitFor([&] { return backend->requestsTo("/content/upcoming").size() == 1; }));
        }
        auto *item = new LiveClassItem;
        item->setContent(row("31"));
        // A tap is used instead of an awaited action, as awaiting would hold the test until the
        // reply had come.
        item->tap();
        QVERIFY(waitFor([&] { return backend->requestsTo("/content/31").size() == 1; }));
        delete item;
        // Runs well past the 300 ms delay, so both late replies have had time to arrive with their
        // receivers gone before the checks are made.
        runEventsFor(700);
        QVERIFY(g_opened.isEmpty());
        QVERIFY(ToastHost::instance()->history().isEmpty());
    }
};

LMS_QUICK_TEST_MAIN(TestLiveClass)
#include "tst_live_class.moc"
