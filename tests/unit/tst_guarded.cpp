#include "debug_log.h"
#include "exceptions/request_abandoned_exception.h"
#include "fake_backend.h"
#include "net/api.h"
#include "test_support.h"
#include "utils/guarded.h"
#include <QtTest>

namespace {

// Counts the frames that have gone: one lives in every coroutine below.
struct Sentinel
{
    int *gone;
    ~Sentinel() { ++*gone; }
};

struct Run
{
    int framesGone = 0;
    bool continued = false; // the code after the guarded co_await ran
    std::exception_ptr error;
};

QCoro::Task<std::optional<Json>> slowCall()
{
    return APIHelper::makeAPICall(APIHelper::url("/slow"));
}

// The owner's work: one guarded request.
QCoro::Task<void> load(QObject *owner, Run *run)
{
    Sentinel sentinel{&run->framesGone};
    co_await guarded(owner, [] { return slowCall(); });
    run->continued = true;
}

// The owner's work awaiting more work of the same owner, through the guard as well.
QCoro::Task<void> loadThroughInner(QObject *owner, Run *run)
{
    Sentinel sentinel{&run->framesGone};
    co_await guarded(owner, [&] { return load(owner, run); });
    run->continued = true;
}

// A store's operation, made for whoever calls it: its own guard keeps it while it lives.
QCoro::Task<bool> storeOperation(QObject *store, Run *run)
{
    try {
        co_await guarded(store, [] { return slowCall(); });
        co_return true;
    } catch (...) {
        run->error = std::current_exception();
    }
    co_return false;
}

QCoro::Task<void> screenUsingStore(QObject *screen, QObject *store, Run *screenRun, Run *storeRun)
{
    Sentinel sentinel{&screenRun->framesGone};
    co_await guarded(screen, [&] { return storeOperation(store, storeRun); });
    screenRun->continued = true;
}

// A write the student asked for, sent on behalf of nobody from the owner's work.
QCoro::Task<void> sendDetached(QObject *owner, Run *run)
{
    Sentinel sentinel{&run->framesGone};
    co_await guarded(owner, [] { return detached([] { return slowCall(); }); });
    run->continued = true;
}

} // namespace

// Work owned by an object (a screen, a row, a store) awaited through `guarded`: what happens to
// the work, its request and its coroutine frames when the owner is destroyed mid-request.
class TestGuarded : public QObject
{
    Q_OBJECT

    FakeBackend backend;
    std::unique_ptr<TestEnv> env;

    // Long enough that nothing but an abort ends the request within the test's waits.
    void slowBackend(int delayMs = 10000)
    {
        FakeBackend::Reply slow = FakeBackend::payload("{}");
        slow.delayMs = delayMs;
        backend.on("GET", "/slow", slow);
        AppConfig config = AppConfig::current();
        config.requestTimeoutMs = 60000;
        AppConfig::setCurrent(config);
    }
    bool closedUnanswered(const QString &path) const
    {
        for (const FakeBackend::Request &r : backend.closedUnanswered())
            if (r.path == path)
                return true;
        return false;
    }

private slots:
    void init()
    {
        backend.clearRequests();
        env = std::make_unique<TestEnv>(backend.baseUrl());
        slowBackend();
    }
    void cleanup() { env.reset(); }

    // The owner goes while its request travels: the request is aborted, the code after the
    // co_await never runs, nothing is logged as a failure, and every frame of the work is freed,
    // whether the work was let go, awaited through a second guard, or held by its caller.
    void ownerGoneMidRequest_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("frames");
        QTest::newRow("started and let go") << "let go" << 1;
        QTest::newRow("nested work of the same owner") << "nested" << 2;
        QTest::newRow("held by its caller") << "held" << 1;
    }
    void ownerGoneMidRequest()
    {
        QFETCH(QString, shape);
        QFETCH(int, frames);
        DebugLogCapture log;
        auto *owner = new QObject;
        Run run;
        std::optional<QCoro::Task<void>> held;
        if (shape == "nested")
            loadThroughInner(owner, &run);
        else if (shape == "held")
            held.emplace(load(owner, &run));
        else
            load(owner, &run);
        QTRY_COMPARE(backend.requestsTo("/slow").size(), 1);

        delete owner;
        QTRY_VERIFY_WITH_TIMEOUT(closedUnanswered("/slow"), 2000);
        runEventsFor();
        QVERIFY(!run.continued);
        if (held) {
            QCOMPARE(run.framesGone, 0); // the caller's task still holds the frame
            held.reset();
        }
        QCOMPARE(run.framesGone, frames);
        QVERIFY2(!log.text().contains("Request abandoned"), qPrintable(log.text()));
        QVERIFY2(!log.text().contains("Connection failed"), qPrintable(log.text()));
    }

    // A store working for a screen that closes: the request is aborted for the screen, the
    // store (still there) sees a connection failure it can recover from, and the screen's code
    // after its co_await never runs.
    void storeOfAClosedScreenSeesAConnectionFailure()
    {
        auto *screen = new QObject;
        QObject store;
        Run screenRun, storeRun;
        screenUsingStore(screen, &store, &screenRun, &storeRun);
        QTRY_COMPARE(backend.requestsTo("/slow").size(), 1);

        delete screen;
        QTRY_VERIFY_WITH_TIMEOUT(closedUnanswered("/slow"), 2000);
        QTRY_VERIFY(storeRun.error != nullptr);
        QVERIFY_THROWS_EXCEPTION(RequestAbandonedException, std::rethrow_exception(storeRun.error));
        runEventsFor();
        QVERIFY(!screenRun.continued);
        QCOMPARE(screenRun.framesGone, 1);
    }

    // A request sent on behalf of nobody outlives the owner whose work sent it.
    void detachedRequestOutlivesItsOwner()
    {
        slowBackend(300);
        auto *owner = new QObject;
        Run run;
        sendDetached(owner, &run);
        QTRY_COMPARE(backend.requestsTo("/slow").size(), 1);

        delete owner;
        runEventsFor(800);
        QVERIFY(backend.closedUnanswered().isEmpty());
        QVERIFY(!run.continued);
        QCOMPARE(run.framesGone, 1);
    }
};

QTEST_GUILESS_MAIN(TestGuarded)
#include "tst_guarded.moc"
