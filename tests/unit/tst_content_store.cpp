/*
 * Runs the content service and its store against a fake HTTP backend that records requests and can
 * delay or drop its replies. Each test starts the backend first, points a TestEnv at its address,
 * registers replies, then waits for the returned task. The service tests look at the request sent
 * and at which replies count as failures. The store tests follow status, change notifications and
 * the cache, including replies that arrive out of order or after the store is gone.
 */
#include "fake_backend.h"
#include "services/content.service.h"
#include "store/content.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include "utils/clock.h"
#include <QSignalSpy>
#include <QtTest>

// Needed so that a Reply can be a column in the data tables. The macro has to stand at global
// scope, before the first use of the type with QFETCH or addColumn.
Q_DECLARE_METATYPE(FakeBackend::Reply)

// ContentService and ContentState against a real HTTP server on loopback.
class TestContentStore : public QObject
{
    Q_OBJECT
    using Reply = FakeBackend::Reply;

    // The title is pasted into the JSON without escaping, so it must not contain quotes or
    // backslashes. delayMs holds the reply back, which lets a test arrange the order of arrival.
    static Reply content(const QByteArray &title, int delayMs = 0)
    {
        Reply r = FakeBackend::payload(R"({"id":"42","title":")" + title + R"(","type":"exam"})");
        r.delayMs = delayMs;
        return r;
    }

private slots:
    // Qt Test calls this after every test function and data row, even a failed one, so a clock
    // fixed by one test can't leak into the next.
    void cleanup() { Clock::reset(); }

    void contentRequest_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("query");
        QTest::newRow("android") << "android"
                                 << ""
                                 << "Platform=android";
        QTest::newRow("ios") << "ios"
                             << ""
                             << "Platform=ios";
        QTest::newRow("linux is desktop_web") << "linux"
                                              << ""
                                              << "Platform=desktop_web";
        // A known action takes the place of the platform instead of joining it. An unknown action
        // is not sent at all, and the request falls back to the platform.
        QTest::newRow("attempt_test drops the platform") << "android"
                                                         << "attempt_test"
                                                         << "action=attempt_test";
        QTest::newRow("view_testwise_report") << "ios"
                                              << "view_testwise_report"
                                              << "action=view_testwise_report";
        QTest::newRow("other action is ignored") << "linux"
                                                 << "rm -rf"
                                                 << "Platform=desktop_web";
    }
    void contentRequest()
    {
        QFETCH(QString, platform);
        QFETCH(QString, action);
        QFETCH(QString, query);
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), platform);
        // The token has to be stored before the request is made, since the expected Authorization
        // header is built from it.
        awaitTask(env.preferences()->setString("token", "tok1"));
        backend.on("GET", "/content/42", content("Quiz"));

        const auto result = awaitTask(ContentService::getContentByID(42, action));
        QVERIFY(result);
        QCOMPARE(result->title, QString("Quiz"));
        QCOMPARE(backend.requests().size(), 1);
        const auto request = backend.requests().constFirst();
        QCOMPARE(request.method, QString("GET"));
        // The whole path and query are compared, so an extra parameter would fail the test too.
        QCOMPARE(request.rawPath, ("/content/42?" + query).toUtf8());
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok1"));
        QCOMPARE(request.header("AuthToken"), QByteArray("sysToken9"));
    }

    void contentFailuresYieldNothing_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("sequence as text") << FakeBackend::payload(R"({"id":"42","sequence":"1"})");
        QTest::newRow("error reply") << FakeBackend::error(400, "12", "No access");
        // The status is 200 and a payload is present, yet the error member alone makes this a
        // failure.
        QTest::newRow("error member in a 200") << Reply{.body = R"({"error":{"message":"x"},"payload":{}})"};
        QTest::newRow("no payload") << Reply{.body = R"({"other":1})"};
        QTest::newRow("payload not an object") << FakeBackend::payload("[1]");
        Reply dropped;
        dropped.dropConnection = true;
        QTest::newRow("unreachable") << dropped;
    }
    void contentFailuresYieldNothing()
    {
        QFETCH(Reply, reply);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/content/42", reply);
        QVERIFY(!awaitTask(ContentService::getContentByID(42)));

        // The store sees no failure: it stays "Fectching" without a further notification.
        ContentState store;
        QSignalSpy spy(&store, &ContentState::changed);
        QVERIFY(!awaitTask(store.fetchContentByIDFromAPI(42)));
        QCOMPARE(store.status(), QString(Status::Fetching));
        QCOMPARE(spy.count(), 1);
        // A failed fetch leaves nothing in the cache, so no empty entry can answer a later
        // look-up.
        QVERIFY(store.contentCache().isEmpty());
    }

    void cacheHitNeedsNoRequestNorNotification()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/content/42", content("First"));
        ContentState store;
        QSignalSpy spy(&store, &ContentState::changed);

        const auto first = awaitTask(store.getContentByID(42));
        QVERIFY(first);
        QCOMPARE(store.status(), QString(Status::Fetched));
        // One notification for the change to fetching and one for the change to fetched.
        QCOMPARE(spy.count(), 2);

        // Resetting the status makes a cache hit that touches it visible: it would no longer be
        // None below. The reset itself doesn't notify, as the count stays at 2.
        StoreTestAccess::setStatus(store, Status::None);
        const auto second = awaitTask(store.getContentByID(42));
        QVERIFY(second);
        QCOMPARE(second->title, QString("First"));
        QCOMPARE(backend.requests().size(), 1);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(store.status(), QString(Status::None));

        // Dropping the entry sends the next look-up to the backend again.
        store.removeCachedContent(42);
        awaitTask(store.getContentByID(42));
        QCOMPARE(backend.requests().size(), 2);
    }

    void laterReplyDoesNotReplaceCachedEntry()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // The reply depends on whether the request carries an action, so the title tells which
        // request produced a result.
        backend.on("GET", "/content/42", [](const FakeBackend::Request &r) {
            return content(r.query.hasQueryItem("action") ? "Attempt" : "Plain");
        });
        ContentState store;
        awaitTask(store.getContentByID(42));
        // Unlike getContentByID, this call goes to the backend even though 42 is cached. The
        // caller receives the new reply, but the cache keeps the entry that was there first.
        const auto attempt = awaitTask(store.fetchContentByIDFromAPI(42, "attempt_test"));
        QVERIFY(attempt);
        QCOMPARE(attempt->title, QString("Attempt"));
        QCOMPARE(store.status(), QString(Status::Fetched));
        QCOMPARE(store.contentCache().value(42).title, QString("Plain"));
        QCOMPARE(backend.requests().size(), 2);
    }

    void overlappingFetchesKeepFirstArrival()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/content/42", [](const FakeBackend::Request &r) {
            return r.query.hasQueryItem("action") ? content("Fast") : content("Slow", 400);
        });
        ContentState store;
        // The slow request is made first, but its reply is held back for 400 ms, so the fast one
        // arrives before it. Each caller gets its own reply, while the cache keeps whichever
        // arrived first, not whichever was asked for first.
        auto slow = store.fetchContentByIDFromAPI(42);
        auto fast = store.fetchContentByIDFromAPI(42, "view_testwise_report");
        QCOMPARE(awaitTask(std::move(fast))->title, QString("Fast"));
        QCOMPARE(awaitTask(std::move(slow))->title, QString("Slow"));
        QCOMPARE(store.contentCache().value(42).title, QString("Fast"));
    }

    void storeDestroyedMidRequestIsSafe()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/content/42", content("Late", 200));
        auto *store = new ContentState;
        auto task = store->fetchContentByIDFromAPI(42);
        // The reply is held back for 200 ms, so the store is deleted while the request is still
        // open. The task must finish without touching the store and still deliver the content.
        delete store;
        QVERIFY(awaitTask(std::move(task)));
        backend.on("GET", "/content/upcoming", [](const FakeBackend::Request &) {
            Reply r = FakeBackend::payload("[]");
            r.delayMs = 200;
            return r;
        });
        store = new ContentState;
        auto upcoming = store->getUpcomingContnts();
        delete store;
        const auto none = awaitTask(std::move(upcoming));
        // An empty payload gives a list with no elements, which is different from the missing list
        // that stands for a failure.
        QVERIFY(none && none->isEmpty());
    }

    void upcomingWindowAroundNow()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on(
            "GET", "/content/upcoming",
            FakeBackend::payload(
                R"([{"id":"1","type":"LiveClass"},{"id":"2","type":"recordedvideos"},{"id":"3","type":"liveclass"}])"));
        // The window is computed from this clock: 30 minutes back gives 09:30 the same day, and
        // two days ahead gives 10:00 on 6 March.
        Clock::setFixed(QDateTime(QDate(2025, 3, 4), QTime(10, 0), Qt::LocalTime));
        ContentState store;
        QSignalSpy spy(&store, &ContentState::changed);

        const auto contents = awaitTask(store.getUpcomingContnts()).value();
        QCOMPARE(store.status(), QString(Status::Fetched));
        QCOMPARE(spy.count(), 2);
        QStringList ids;
        for (const auto &c : contents)
            ids << *c.id;
        // The list keeps the backend's order and holds both live classes and videos, whatever the
        // letter case of their type.
        QCOMPARE(ids, (QStringList{"1", "2", "3"}));

        const auto request = backend.requests().constFirst();
        QCOMPARE(request.method, QString("GET"));
        QCOMPARE(request.query.queryItemValue("StartDate", QUrl::FullyDecoded), QString("2025-03-04 09:30:00.000"));
        QCOMPARE(request.query.queryItemValue("EndDate", QUrl::FullyDecoded), QString("2025-03-06 10:00:00.000"));
        // The checks above decode the values and would hide encoding mistakes. On the wire, the
        // space has to be %20 and the colons %3A.
        QVERIFY(request.rawPath.contains("StartDate=2025-03-04%2009%3A30%3A00.000&EndDate="));
        QVERIFY(!request.header("AuthToken").isEmpty());
    }

    // A failure gives no list at all, while the status still ends "Fectched" as it always has.
    void upcomingFailureIsNoListYetFetched_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("error reply") << FakeBackend::error(500, "1", "boom");
        QTest::newRow("payload not an array") << FakeBackend::payload(R"({"id":"1"})");
        // The first element is fine, but one unreadable element discards the whole list.
        QTest::newRow("unreadable element") << FakeBackend::payload(R"([{"id":"1"},{"sequence":"x"}])");
        Reply dropped;
        dropped.dropConnection = true;
        QTest::newRow("unreachable") << dropped;
    }
    void upcomingFailureIsNoListYetFetched()
    {
        QFETCH(Reply, reply);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/content/upcoming", reply);
        ContentState store;
        QVERIFY(!awaitTask(store.getUpcomingContnts()));
        // This differs from fetchContentByIDFromAPI, where a failure leaves the status at
        // fetching. Callers have to look at the returned value, as the status doesn't reveal the
        // failure.
        QCOMPARE(store.status(), QString(Status::Fetched));
    }
};

QTEST_GUILESS_MAIN(TestContentStore)
#include "tst_content_store.moc"
