/*
 * Follows a recorded video from the tap on its row to the playback logs that reach the backend.
 * The row fetches its content, opens a web page or a player, and from then on turns position
 * reports into log requests; the in-app player's controller does the same from its own
 * contentData. A FakeBackend answers and records the requests, and two ScriptedChannels take the
 * place of the native player's channels, so a test can send position reports itself. init() builds
 * these anew for each data row with linux as the platform, and a test for another platform calls
 * setUpEnv() again before it creates the item.
 */
#include "components/toaster.h"
#include "content/recorded_video_item.h"
#include "content/video_player_controllers.h"
#include "fake_backend.h"
#include "platform/device_services.h"
#include "platform/player_channel.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "scripted_channel.h"
#include "services/content.service.h"
#include "store/auth.module.h"
#include "store/content.module.h"
#include "test_support.h"
#include <QtTest>

namespace {
// The JSON given is the whole body of the reply. It serves for the address document at /stream/7,
// both as a success and as a 403.
FakeBackend::Reply raw(const Json &body, int status = 200)
{
    FakeBackend::Reply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(body.dump());
    return reply;
}

// A recorded video as the backend sends it for a fresh fetch.
Json video(const char *id, const Json &method, const Json &data, const Json &serviceData = {{"LogsFrequency", 5}})
{
    // Extra properties and service data travel as JSON text inside the JSON, so the reader has to
    // parse them a second time. That is why both are dumped to strings here.
    Json extra = {{"Duration", 754}, {"Status", "Ready"}};
    // A discarded value stands for no Method member, while a JSON null is written as a member with
    // the value null. tap_data has a row for each.
    if (!method.is_discarded())
        extra["Method"] = method;
    return {{"id", id},
            {"type", "RecordedVideos"},
            {"title", "Graphing lines"},
            {"extraProperties", extra.dump()},
            {"externalService", {{"serviceProvider", "Internal"}, {"serviceData", serviceData.dump()}}},
            {"data", data}};
}

// The entry as a list holds it: it has no data and no service data, so neither a page nor a log
// address can come from it without the fetch that a tap makes.
ContentModel row(const char *id, const Json &extra = {{"Duration", 754}})
{
    return ContentModel::fromJson(
        {{"id", id}, {"type", "recordedvideos"}, {"title", "Graphing lines"}, {"extraProperties", extra.dump()}});
}

QList<Json> bodies(const QList<FakeBackend::Request> &requests)
{
    QList<Json> out;
    for (const auto &r : requests)
        out << parseJson(r.body.toStdString());
    return out;
}
} // namespace

// The recorded video row (length, hiding, the tap by platform and method), the iOS player's
// position reports turned into logs, the in-app player's bookkeeping, and the log request.
class TestRecordedVideo : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeBackend> backend;
    // Uses the backend's base URL, so cleanup() destroys it before the backend.
    std::unique_ptr<TestEnv> env;
    // Both channels write here, so the calls of the two stand in one list in the order they were
    // made.
    QList<QPair<QString, Json>> calls;
    // Shared by both channels and left empty by these tests.
    QHash<QString, QList<Json>> replies;
    // Set through the stream channel once the code under test listens for positions, and null
    // until then. Calling it acts as a position report from the native player.
    std::function<void(const Json &)> timeEvents;
    // The method channel needs a target for its events as well; it is kept apart so that it cannot
    // overwrite timeEvents.
    std::function<void(const Json &)> unusedEvents;

    void setUpEnv(const QString &platform)
    {
        // A second call within a test replaces the environment and the channels, but keeps the
        // backend with its answers, and the recorded calls. An item made earlier would belong to
        // the old platform, so items are created after it.
        env = std::make_unique<TestEnv>(backend->baseUrl(), platform);
        env->signIn(R"({"id":"42","firstName":"Ada","email":"ada@example.test"})");
        auto methods = std::make_unique<ScriptedChannel>();
        methods->calls = &calls;
        methods->replies = &replies;
        methods->events = &unusedEvents;
        auto stream = std::make_unique<ScriptedChannel>();
        stream->calls = &calls;
        stream->replies = &replies;
        stream->events = &timeEvents;
        // Ownership of the channels moves to the plugin, while they go on pointing to members of
        // this test object.
        Playerplugin::setChannels(std::move(methods), std::move(stream));
    }
    QString logsUrl() const { return backend->baseUrl() + "/logs/7"; }
    Json videoData() const
    {
        // The first address leads to a document that names the stream addresses, not to a video.
        // The playback id is spelled playbackId here and playbackID in the log body.
        return {{"url", (backend->baseUrl() + "/stream/7").toStdString()},
                {"viewUrl", "https://videos.example.test/page/7"},
                {"logsURL", logsUrl().toStdString()},
                {"playbackId", "pb-7"}};
    }

private slots:
    void init()
    {
        // The backend comes first because setUpEnv() at the end of this method reads its base URL.
        // Clearing timeEvents matters for the iOS test, which takes a non-null callback as the
        // sign that the player is being listened to.
        backend = std::make_unique<FakeBackend>();
        calls.clear();
        replies.clear();
        timeEvents = nullptr;
        ToastHost::instance()->clearHistory();
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        setUpEnv("linux");
    }
    void cleanup()
    {
        env.reset();
        backend.reset();
        // The channels point into this object, so they are taken away from the plugin after each
        // row; the next init() sets new ones.
        Playerplugin::setChannels(nullptr, nullptr);
    }

    void minutesToTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // 3725 s is one hour and 125 s, and 125 s is 2.08 minutes, which counts as 3. The trailing
        // blank is part of the text.
        QTest::newRow("hour and minutes") << 3725.0 << "1 h 3 min ";
        // A whole hour has no minutes part, rather than "0 min".
        QTest::newRow("whole hour") << 3600.0 << "1 h ";
        QTest::newRow("two hours") << 7200.0 << "2 h ";
        QTest::newRow("under a minute") << 30.0 << "1 min ";
        QTest::newRow("59 s") << 59.0 << "1 min ";
        // 754.5 s is 12.575 minutes, so any started minute counts as a full one.
        QTest::newRow("fraction rounds up") << 754.5 << "13 min ";
        // No length gives an empty text, so the row shows nothing instead of a zero.
        QTest::newRow("zero") << 0.0 << "";
    }
    void minutesToTime()
    {
        QFETCH(double, seconds);
        QTEST(RecordedVideoItem::minutesToTime(seconds), "text");
    }

    void rowDisplay_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("length");
        QTest::newRow("ready") << QByteArray(R"({"Duration":3725,"Status":"Ready"})") << false << "1 h 3 min ";
        QTest::newRow("processing") << QByteArray(R"({"Duration":30,"Status":"Processing"})") << true << "1 min ";
        // The status is compared without regard to case, and a video that is not uploaded is
        // hidden like one in processing.
        QTest::newRow("not uploaded, mixed case") << QByteArray(R"({"Status":"NotUploaded"})") << true << "";
        QTest::newRow("no duration") << QByteArray(R"({"Status":"ready"})") << false << "";
        // No status at all leaves the row visible.
        QTest::newRow("fractional duration") << QByteArray(R"({"Duration":59.5})") << false << "1 min ";
        // Valid JSON that is not an object is treated as having no properties: the row is visible
        // and has no length.
        QTest::newRow("not an object") << QByteArray("[1]") << false << "";
    }
    void rowDisplay()
    {
        QFETCH(QByteArray, extra);
        RecordedVideoItem item;
        item.setContent(ContentModel::fromJson(
            {{"id", "7"}, {"type", "recordedvideos"}, {"extraProperties", extra.toStdString()}}));
        QTEST(item.hidden(), "hidden");
        QTEST(item.lengthText(), "length");
        // The content above has no title member, and the row then shows the text "null".
        QCOMPARE(item.title(), QString("null"));
    }

    // The tap by platform and method: which page opens, what the Premium path fetches, the
    // toasts, and how long the spinner holds.
    void tap_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArray>("method"); // JSON, or "" for no member
        QTest::addColumn<QString>("screen");    // the page on top afterwards
        QTest::addColumn<bool>("urlsFetched");
        // True where the spinner stays on after the action has finished, and goes off later by
        // itself.
        QTest::addColumn<bool>("holds");
        QTest::newRow("linux standard") << "linux" << QByteArray(R"("Standard")") << "WebviewVideoPlayerPage" << false
                                        << false;
        QTest::newRow("linux, no method") << "linux" << QByteArray() << "WebviewVideoPlayerPage" << false << false;
        QTest::newRow("linux, null method")
            << "linux" << QByteArray("null") << "WebviewVideoPlayerPage" << false << false;
        // The method is matched exactly, so "premium" takes the same way as "Standard".
        QTest::newRow("linux, lower-case premium")
            << "linux" << QByteArray(R"("premium")") << "WebviewVideoPlayerPage" << false << false;
        QTest::newRow("linux premium") << "linux" << QByteArray(R"("Premium")") << "InAppVideoPlayer" << true << true;
        QTest::newRow("windows premium") << "windows" << QByteArray(R"("Premium")") << "InAppVideoPlayer" << true
                                         << true;
        // Opens the same player as linux and windows, but the spinner is already off when the
        // action is done.
        QTest::newRow("android premium") << "android" << QByteArray(R"("Premium")") << "InAppVideoPlayer" << true
                                         << false;
        QTest::newRow("android standard")
            << "android" << QByteArray(R"("Standard")") << "WebviewVideoPlayerPage" << false << false;
        // The addresses are fetched as for other Premium videos, yet the web page opens instead of
        // the in-app player.
        QTest::newRow("macos premium") << "macos" << QByteArray(R"("Premium")") << "WebviewVideoPlayerPage" << true
                                       << true;
        QTest::newRow("ios standard") << "ios" << QByteArray(R"("Standard")") << "WebviewVideoPlayerPage" << false
                                      << false;
    }
    void tap()
    {
        QFETCH(QString, platform);
        QFETCH(QByteArray, method);
        QFETCH(QString, screen);
        QFETCH(bool, urlsFetched);
        QFETCH(bool, holds);
        setUpEnv(platform);
        // An empty column means that the member is missing, which differs from the text "null",
        // parsed here to a JSON null.
        const Json methodJson = method.isEmpty() ? Json(Json::value_t::discarded) : parseJson(method.toStdString());
        backend->on("GET", "/content/7", FakeBackend::payloadOf(video("7", methodJson, videoData())));
        backend->on("GET", "/stream/7",
                    raw({{"dashMaster", "https://cdn.example.test/7/master.mpd"},
                         {"hlsMaster", "https://cdn.example.test/7/master.m3u8"}}));
        RecordedVideoItem item;
        item.setContent(row("7"));
        awaitTask(item.performAction());
        // The Premium way has one more request before its page opens, so the screen is polled. The
        // other rows must have their page open by the time the action is done.
        if (urlsFetched)
            QVERIFY(waitFor([&] { return Navigator::instance()->currentScreen() == screen; }));
        QCOMPARE(Navigator::instance()->currentScreen(), screen);
        QCOMPARE(item.isLoading(), holds);
        const auto fetched = backend->requestsTo("/stream/7");
        QCOMPARE(fetched.size(), urlsFetched ? 1 : 0);
        // The stream address comes from the content and is asked without the session's token, in
        // either header. The log requests do carry it, as iosReportsBecomeLogs checks.
        if (urlsFetched)
            QVERIFY(fetched[0].header("AuthToken").isEmpty() && fetched[0].header("Authorization").isEmpty());
        QVERIFY(ToastHost::instance()->history().isEmpty());
        // The hold must end without another tap; the extra 2000 ms is slack for a slow machine.
        if (holds)
            QTRY_VERIFY_WITH_TIMEOUT(!item.isLoading(), RecordedVideoItem::kHoldSpinnerMs + 2000);
    }

    // Failures: no content, no `data`, an empty view address, bad service data, a refused
    // address document, a stream address that may not be fetched. Each ends the spinner; only the
    // first three say something.
    void tapFailures_data()
    {
        QTest::addColumn<QString>("platform");
        // Picks the broken part: 0 the content request, 1 its data, 2 the view address, 3 the
        // service data, 4 the address document, 5 the addresses inside it. From 4 on the video is
        // Premium, because a Standard one does not ask for the address document.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("fetch refused") << "linux" << 0 << QStringList{"Content access not allowed"};
        QTest::newRow("no data map") << "linux" << 1 << QStringList{"Content access not allowed"};
        QTest::newRow("empty view address") << "linux" << 2 << QStringList{"Mode not found"};
        QTest::newRow("service data not an object") << "linux" << 3 << QStringList{};
        QTest::newRow("address document refused") << "android" << 4 << QStringList{};
        QTest::newRow("stream address refused") << "android" << 5 << QStringList{};
    }
    void tapFailures()
    {
        QFETCH(QString, platform);
        QFETCH(int, kind);
        setUpEnv(platform);
        Json data = videoData();
        if (kind == 2)
            data["viewUrl"] = "";
        Json content = video("7", kind >= 4 ? Json("Premium") : Json("Standard"), data,
                             kind == 3 ? Json::array({1}) : Json{{"LogsFrequency", 5}});
        // A string where a map is expected, so the member is present but unusable. The result is
        // the same toast as for a refused fetch.
        if (kind == 1)
            content["data"] = "none";
        backend->on("GET", "/content/7",
                    kind == 0 ? FakeBackend::error(500, "E", "broken") : FakeBackend::payloadOf(content));
        // The document itself arrives, but its addresses use the file and smb schemes, which must
        // not be opened. For the kinds below 4 the 403 is registered but not asked for.
        if (kind >= 5)
            backend->on("GET", "/stream/7",
                        raw({{"dashMaster", "file:///etc/passwd"}, {"hlsMaster", "smb://elsewhere/master.m3u8"}}));
        else
            backend->on("GET", "/stream/7", raw({{"message", "gone"}}, 403));
        RecordedVideoItem item;
        item.setContent(row("7"));
        awaitTask(item.performAction());
        // Lets a late toast or page appear before the test claims that there is none.
        runEventsFor(200);
        QVERIFY(!item.isLoading());
        QTEST(ToastHost::instance()->history(), "toasts");
        QCOMPARE(Navigator::instance()->currentScreen(), QString("MyCourses"));
    }

    // Every tap fetches the content anew, even when the shared store holds it.
    void tapAlwaysFetches()
    {
        backend->on("GET", "/content/7", FakeBackend::payloadOf(video("7", "Standard", videoData())));
        RecordedVideoItem item;
        item.setContent(row("7"));
        awaitTask(item.performAction());
        awaitTask(item.performAction());
        QCOMPARE(backend->requestsTo("/content/7").size(), 2);
        // Shows that the shared store did hold the content, so the second request was not caused
        // by an empty cache.
        QVERIFY(StoreRegistry::instance().contentState()->contentCache().contains(7));
    }

    // iOS: the native player is launched with the identity and the HLS address; its position
    // reports become ranges, and a log goes out on each multiple of the interval.
    void iosReportsBecomeLogs()
    {
        setUpEnv("ios");
        backend->on("GET", "/content/7", FakeBackend::payloadOf(video("7", "Premium", videoData())));
        backend->on("GET", "/stream/7", raw({{"dashMaster", "d"}, {"hlsMaster", "https://cdn.example.test/h.m3u8"}}));
        backend->on("POST", "/logs/7", FakeBackend::payload("true"));
        RecordedVideoItem item;
        item.setContent(row("7"));
        // The launch title is built from the user, so a tap before the user is in the store would
        // not give the expected text.
        QTRY_VERIFY(StoreRegistry::instance().authState()->user()); // the signed-in user is read
        awaitTask(item.performAction());
        // The callback appears when the row starts to listen, and calling it earlier would call an
        // empty function.
        QVERIFY(waitFor([&] { return bool(timeEvents); }));
        QCOMPARE(calls[0].first, QString("launchIosPlayer"));
        QCOMPARE(QString::fromStdString(calls[0].second.dump()),
                 QString("{\"title\":\"42_ada@example.test\",\"videoUrl\":\"https://cdn.example.test/h.m3u8\"}"));
        // The range starts at 0 although the first report is 1, so these five reports make [0,5].
        // The log goes out at 5, the first multiple of the interval.
        for (const int second : {1, 2, 3, 4, 5})
            timeEvents(second);
        // Seconds apart, as a player reports: the log at 5 is back before the one at 10.
        QVERIFY(waitFor([&] { return backend->requestsTo("/logs/7").size() == 1; }));
        runEventsFor(100);
        // 6 extends the first range to [0,6], and the jump to 10 opens a new one, [10,10]. 10 is a
        // multiple of 5 and sends a log; the 0 that follows is one too, but must not send another.
        for (const int second : {6, 10, 0})
            timeEvents(second);
        QVERIFY(waitFor([&] { return backend->requestsTo("/logs/7").size() == 2; }));
        runEventsFor(100);
        const QList<Json> sent = bodies(backend->requestsTo("/logs/7"));
        QCOMPARE(sent.size(), 2);
        // The comparison is on the text, so it also fixes the order of the members, and the time
        // as a string with two decimals.
        QCOMPARE(QString::fromStdString(sent[0].dump()),
                 QString(R"({"playbackID":"pb-7","played":[[0,5]],"currentPlaybackTimeInSeconds":"5.00"})"));
        QCOMPARE(QString::fromStdString(sent[1].dump()),
                 QString(R"({"playbackID":"pb-7","played":[[0,6],[10,10]],"currentPlaybackTimeInSeconds":"10.00"})"));
        QVERIFY(backend->requestsTo("/logs/7")[0].header("AuthToken").size() > 0);
    }

    // The log interval comes from the service data; missing or not a number means 5, and 0 means
    // never.
    void logsFrequency_data()
    {
        QTest::addColumn<QByteArray>("serviceData");
        QTest::addColumn<QList<int>>("loggedAt");
        QTest::newRow("3") << QByteArray(R"({"LogsFrequency":3})") << QList<int>{3, 6, 9};
        // A number given as text is accepted: "4" logs at 4 and 8.
        QTest::newRow("as text") << QByteArray(R"({"LogsFrequency":"4"})") << QList<int>{4, 8};
        QTest::newRow("missing") << QByteArray("{}") << QList<int>{5, 10};
        QTest::newRow("not a number") << QByteArray(R"({"LogsFrequency":"often"})") << QList<int>{5, 10};
        // Zero must be handled before the test for a multiple, because a remainder by zero is
        // undefined.
        QTest::newRow("zero") << QByteArray(R"({"LogsFrequency":0})") << QList<int>{};
    }
    void logsFrequency()
    {
        QFETCH(QByteArray, serviceData);
        QFETCH(QList<int>, loggedAt);
        backend->on("GET", "/content/7",
                    FakeBackend::payloadOf(video("7", "Standard", videoData(), parseJson(serviceData.toStdString()))));
        backend->on("POST", "/logs/7", FakeBackend::payload("true"));
        RecordedVideoItem item;
        item.setContent(row("7"));
        awaitTask(item.performAction());
        // Seconds apart, as a player reports: each log is back before the next is due.
        for (int second = 1; second <= 10; ++second) {
            item.handleLogs(second);
            runEventsFor(100);
        }
        // The wait is for at least the expected number; a surplus log has the pause below to
        // arrive and then fails the comparison. With an empty list the wait ends at once, so there
        // the pause does the work.
        QVERIFY(waitFor([&] { return backend->requestsTo("/logs/7").size() >= loggedAt.size(); }));
        runEventsFor(200);
        // Each log carries the ranges as they stood: [[0, N]] for a log sent at second N.
        QList<int> sentAt;
        // The reports run from 1 without a gap, so there is one range, and its end is the second
        // at which the log was made.
        for (const Json &body : bodies(backend->requestsTo("/logs/7")))
            sentAt << body["played"][0][1].get<int>();
        std::sort(sentAt.begin(), sentAt.end());
        QCOMPARE(sentAt, loggedAt);
    }

    // The log request: the address as given, the body's forms, and false on failure.
    void logRequest()
    {
        // The reply is an empty object here and "true" elsewhere, so success depends on the
        // request and not on what the reply holds.
        backend->on("POST", "/logs/7", FakeBackend::payload("{}"));
        QVERIFY(awaitTask(ContentService::logRecordedVideo(logsUrl(), "pb-7", Json::array({Json::array({0, 7})}), 7)));
        const auto sent = backend->requestsTo("/logs/7");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QString("POST"));
        const Json body = parseJson(sent[0].body.toStdString());
        QVERIFY(body["currentPlaybackTimeInSeconds"].is_string());
        QCOMPARE(body["currentPlaybackTimeInSeconds"].get<std::string>(), std::string("7.00"));
        QCOMPARE(body["playbackID"].get<std::string>(), std::string("pb-7"));

        backend->on("POST", "/logs/8", FakeBackend::error(400, "1", "bad"));
        QVERIFY(!awaitTask(ContentService::logRecordedVideo(backend->baseUrl() + "/logs/8", "pb-8", Json::array(), 0)));
        // An empty address ends in false like a refused request, and nothing is thrown into the
        // caller.
        QVERIFY(!awaitTask(ContentService::logRecordedVideo("", "", Json::array(), 0)));
    }

    // The in-app player's bookkeeping: speed-scaled logs, several events in one logging second,
    // the finished event, and no logs without a logs address.
    void playerLogs()
    {
        backend->on("POST", "/logs/7", FakeBackend::payload("true"));
        InAppVideoPlayerController player;
        // Set by property name, as QML would do it. The map has no interval, and the logs come at
        // second 5 nevertheless.
        player.setProperty("contentData", QVariantMap{{"logsURL", logsUrl()}, {"playbackId", "pb-7"}});
        QSignalSpy logged(&player, &InAppVideoPlayerController::logged);
        player.playerEvent(0, 2.0, false);   // paused: nothing
        // The arguments are the position in milliseconds, the speed and whether it plays. 9000 ms
        // at speed 2 is 9 / 2 = 4.5, and the fraction is dropped, so this counts as second 4.
        player.playerEvent(9000, 2.0, true); // scaled 4.5: no log
        QVERIFY(!logged.wait(200));
        player.playerEvent(10000, 2.0, true); // scaled 5: a log
        // 10.4 / 2 = 5.2 falls in second 5 again. Unlike the iOS reports, nothing holds back a
        // repeated second, so both events end in a log.
        player.playerEvent(10400, 2.0, true); // scaled 5.2: another
        QTRY_COMPARE(logged.count(), 2);
        // The first value closes the range and the second is the current position: 300000 ms gives
        // [0,300] and 299000 ms gives "299.00". Neither is scaled by the speed.
        player.finished(300000, 299000);
        QTRY_COMPARE(logged.count(), 3);
        const QList<Json> sent = bodies(backend->requestsTo("/logs/7"));
        QCOMPARE(QString::fromStdString(sent.last()["played"].dump()), QString("[[0,300]]"));
        QCOMPARE(sent.last()["currentPlaybackTimeInSeconds"].get<std::string>(), std::string("299.00"));

        InAppVideoPlayerController noLogs;
        noLogs.setProperty("contentData", QVariantMap{{"playbackId", "pb-7"}});
        noLogs.playerEvent(5000, 1.0, true);
        noLogs.finished(6000, 6000);
        runEventsFor(200);
        // Still the three logs of the first player: without a logs address no request is made,
        // neither for an event nor at the end.
        QCOMPARE(backend->requestsTo("/logs/7").size(), 3);
    }

    // One playback log at a time: logs due while one is answered slowly make one more log, sent
    // when it is back, with the ranges (and the second) as they stand then.
    void oneLogAtATime_data()
    {
        QTest::addColumn<bool>("inAppPlayer");
        QTest::newRow("native player reports") << false;
        QTest::newRow("in-app player, finished meanwhile") << true;
    }
    void oneLogAtATime()
    {
        QFETCH(bool, inAppPlayer);
        FakeBackend::Reply slowLog = FakeBackend::payload("true");
        // The slow answer keeps the first log open while more become due, and the waits below are
        // measured against these 400 ms.
        slowLog.delayMs = 400;
        backend->on("POST", "/logs/7", slowLog);
        backend->on("GET", "/content/7", FakeBackend::payloadOf(video("7", "Standard", videoData())));
        RecordedVideoItem item;
        InAppVideoPlayerController player;
        if (inAppPlayer) {
            player.setProperty("contentData", QVariantMap{{"logsURL", logsUrl()}, {"playbackId", "pb-7"}});
            // The first event sends a log. The second event and the end both fall due while that
            // log is unanswered, and together they must make one more.
            player.playerEvent(5000, 1.0, true);
            player.playerEvent(10000, 1.0, true);
            player.finished(300000, 299000);
        } else {
            item.setContent(row("7"));
            awaitTask(item.performAction());
            // The loop does not return to the event loop, so no answer can arrive during it. Logs
            // fall due at 5, 10 and 15: the first goes out at once, and the other two become one.
            for (int second = 1; second <= 15; ++second)
                item.handleLogs(second);
        }
        QVERIFY(waitFor([&] { return backend->requestsTo("/logs/7").size() == 1; }));
        // 250 ms is less than the delay of 400 ms, so the first log is still unanswered and the
        // second must not have been sent.
        runEventsFor(250);
        QCOMPARE(backend->requestsTo("/logs/7").size(), 1);
        QVERIFY(waitFor([&] { return backend->requestsTo("/logs/7").size() == 2; }));
        // Longer than the answer to the second log takes, so a third one would have been seen by
        // now.
        runEventsFor(600);
        const QList<Json> sent = bodies(backend->requestsTo("/logs/7"));
        QCOMPARE(sent.size(), 2);
        if (inAppPlayer) {
            // The waiting log is made up when it is sent, not when it fell due: it ends at 300,
            // the value from finished(), and not at 10.
            QCOMPARE(sent[1]["played"].back()[1].get<int>(), 300);
            QCOMPARE(sent[1]["currentPlaybackTimeInSeconds"].get<std::string>(), std::string("299.00"));
        } else {
            QCOMPARE(QString::fromStdString(sent[1]["played"].dump()), QString("[[0,15]]"));
        }
    }

    // The watermark moves to a new random place in [-1, 1] each time.
    void watermarkMoves()
    {
        InAppVideoPlayerController player;
        QCOMPARE(player.watermarkPosition(), QPointF(0, 0));
        QSet<QString> places;
        for (int i = 0; i < 20; ++i) {
            player.moveWatermark();
            const QPointF p = player.watermarkPosition();
            // The upper bound is exclusive, so exactly 1 does not occur.
            QVERIFY(p.x() >= -1 && p.x() < 1 && p.y() >= -1 && p.y() < 1);
            places << QString("%1,%2").arg(p.x()).arg(p.y());
        }
        // Random places may repeat, so the test asks for more than 10 different ones out of 20; a
        // watermark that stays put would give one.
        QVERIFY(places.size() > 10);
    }

    // A row or a player that goes away while its request is still running leaves nothing
    // behind: no crash, no page, no toast.
    void closedMidRequest()
    {
        FakeBackend::Reply slow = FakeBackend::payloadOf(video("7", "Premium", videoData()));
        slow.delayMs = 300;
        backend->on("GET", "/content/7", slow);
        FakeBackend::Reply slowLog = FakeBackend::payload("true");
        slowLog.delayMs = 300;
        backend->on("POST", "/logs/7", slowLog);
        auto *item = new RecordedVideoItem;
        item->setContent(row("7"));
        // tap() is started without waiting for its result, so the item can be deleted while the
        // request runs.
        item->tap();
        // The request must have reached the backend before the delete, or the test would cover an
        // item that had asked for nothing yet.
        QVERIFY(waitFor([&] { return backend->requestsTo("/content/7").size() == 1; }));
        delete item;

        auto *player = new InAppVideoPlayerController;
        player->setProperty("contentData", QVariantMap{{"logsURL", logsUrl()}, {"playbackId", "pb-7"}});
        player->playerEvent(5000, 1.0, true);
        QVERIFY(waitFor([&] { return backend->requestsTo("/logs/7").size() == 1; }));
        delete player;
        // Both answers are due after 300 ms, so by now they have arrived with their receivers
        // gone. An answer handled all the same would crash, open the player or leave a toast.
        runEventsFor(700);
        QCOMPARE(Navigator::instance()->currentScreen(), QString("MyCourses"));
        QVERIFY(ToastHost::instance()->history().isEmpty());
    }
};

LMS_QUICK_TEST_MAIN(TestRecordedVideo)
#include "tst_recorded_video.moc"
