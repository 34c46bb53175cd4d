/*
 * Runs a ProductVariantState, and once the service under it, against a scripted HTTP server and
 * checks three things: the sequence of change notifications, the copy of the list kept in the
 * preferences, and the requests that reach the server. A test first starts a FakeBackend and a
 * TestEnv on its address, then seeds preferences and replies, then creates the store and loads.
 * The Recorder has to be connected before the load, or it misses the Fetching notification. Stores
 * within one test share the cached copy through the environment's preferences, which is how a
 * second store can show what the first one saved.
 */
#include "exceptions/connection_failed_exception.h"
#include "fake_backend.h"
#include "services/product_variant.service.h"
#include "store/product_Variants.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// Lets a Reply sit in a QVariant, which addColumn<Reply> and QFETCH rely on. The macro has to
// stand outside any namespace and ahead of its first use.
Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace {
using Reply = FakeBackend::Reply;

// The courses differ in what the saved copy has to preserve: c1 has items and a date without
// milliseconds, c2 an empty accessDates, c3 none at all. The rating of c3 is a string; the same
// value as a number makes a course unreadable in failedLoadKeepsTheCachedList.
QByteArray threeCourses()
{
    return R"([{"productVariantID":"c1","productVariantTitle":"One","productVariantStatus":"live",)"
           R"("endDate":"2025-03-05T10:00:00Z","productVariantItems":[{"id":"9","title":"Videos"}]},)"
           R"({"productVariantID":"c2","accessDates":[]},{"productVariantID":"c3","rating":"4.5"}])";
}

// The list is pasted in as raw JSON, so it must be a complete value: user("[]") gives a user whose
// "productVariants" is an empty array.
Reply user(const QByteArray &productVariantsJson, int delayMs = 0)
{
    Reply r = FakeBackend::payload(R"({"id":"u1","firstName":"Ada","productVariants":)" + productVariantsJson + "}");
    r.delayMs = delayMs;
    return r;
}

// Ends in the store as ConnectionFailed, while a reply carrying an error ends as Failed.
Reply dropped()
{
    Reply r;
    r.dropConnection = true;
    return r;
}

// An unset list and an empty one both give no ids, so a recorded "status:" cannot tell them apart;
// tests that care look at productVariants() itself. A course without an id shows as "-".
QStringList ids(const std::optional<QList<ProductVariantModel>> &courses)
{
    QStringList out;
    for (const auto &c : courses.value_or(QList<ProductVariantModel>()))
        out << c.productVariantID.value_or("-");
    return out;
}

// What a listener sees at each notification: the status and the course ids held.
struct Recorder
{
    // One entry per changed() signal, such as the Fetched status followed by ":c1,c2,c3".
    QStringList seen;
    // The lambda keeps a pointer to this Recorder, but the connection ends with the store. The
    // Recorder must therefore stay where it is and be alive whenever the store emits.
    explicit Recorder(ProductVariantState &store)
    {
        QObject::connect(&store, &BaseState::changed, &store,
                         [this, &store] { seen << store.status() + ":" + ids(store.productVariants()).join(","); });
    }
};
} // namespace

// The course store and the course request against a real HTTP server on loopback.
class TestProductVariantStore : public QObject
{
    Q_OBJECT

private slots:
    void loadFromBackendWritesTheCopy()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // Stored before the load, because the request builds its Authorization header from it:
        // "tok1" becomes "Bearer tok1".
        awaitTask(env.preferences()->setString("token", "tok1"));
        backend.on("GET", "/user/me", user(threeCourses()));
        ProductVariantState store;
        Recorder recorder(store);

        awaitTask(store.getCurrentUserProductVariants());
        // Without a copy there are just two notifications; the first one still holds no list.
        QCOMPARE(recorder.seen, (QStringList{QString(Status::Fetching) + ":", QString(Status::Fetched) + ":c1,c2,c3"}));
        const auto request = backend.requests().constFirst();
        QCOMPARE(request.method, QString("GET"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok1"));

        // The copy is written from the parsed courses and is not the text received, which is why
        // the checks below go field by field.
        const Json copy = Json::parse(toStd(*env.preferences()->getString(ProductVariantState::kCacheKey)));
        QVERIFY(copy.is_array());
        QCOMPARE(copy.size(), size_t(3));
        // Items are left out of the copy, so a list shown from it has none until the backend
        // answers.
        QVERIFY(!copy[0].contains("productVariantItems"));
        // Dates are rewritten in one format: "2025-03-05T10:00:00Z" comes out with a space and
        // with milliseconds.
        QCOMPARE(copy[0]["endDate"], "2025-03-05 10:00:00.000Z");
        // An empty list stays an empty list, and the absent one of c3 stays absent; the two must
        // not be merged.
        QCOMPARE(copy[1]["accessDates"], Json::array());
        QVERIFY(!copy[2].contains("accessDates"));

        // The next load shows the copy before the backend answers, then the backend's list.
        backend.on("GET", "/user/me", user(R"([{"productVariantID":"c4"}])", 200));
        // A new store holds no list of its own, so the c1,c2,c3 it announces can come only from
        // the preferences.
        ProductVariantState next;
        Recorder nextRecorder(next);
        awaitTask(next.getCurrentUserProductVariants());
        // Fetched is announced twice, first for the copy and then for the reply that replaces it.
        QCOMPARE(nextRecorder.seen,
                 (QStringList{QString(Status::Fetching) + ":", QString(Status::Fetched) + ":c1,c2,c3",
                              QString(Status::Fetched) + ":c4"}));
        QVERIFY(!next.productVariants()->constFirst().productVariantItems);
        // The copy is replaced, not merged: three courses before, one after.
        QCOMPARE(Json::parse(toStd(*env.preferences()->getString(ProductVariantState::kCacheKey))).size(), size_t(1));
    }

    // The copy is read while the listeners take "Fectching"; one still on its way to disk (held
    // in memory) is announced after it too, and a listener that closes the store meanwhile
    // stops the load before its request.
    void copyIsReadBesideTheFetchingNotification()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/user/me", user(R"([{"productVariantID":"c4"}])", 100));
        // The task is deliberately left unawaited, so the load starts while the write may still be
        // under way.
        auto writing = env.preferences()->setString(ProductVariantState::kCacheKey, QString::fromUtf8(threeCourses()));
        ProductVariantState store;
        Recorder recorder(store);
        awaitTask(store.getCurrentUserProductVariants());
        QCOMPARE(recorder.seen,
                 (QStringList{QString(Status::Fetching) + ":", QString(Status::Fetched) + ":c1,c2,c3",
                              QString(Status::Fetched) + ":c4"}));
        // The write has to finish before the environment it uses goes out of scope.
        awaitTask(std::move(writing));

        // On the heap because its own listener deletes it; a local object would be destroyed a
        // second time at the end of the test.
        auto *closing = new ProductVariantState;
        // The first changed() is the Fetching one, so the store is destroyed inside its own
        // emission. The load must check that the store still exists before it goes on.
        QObject::connect(closing, &BaseState::changed, closing, [closing] { delete closing; });
        awaitTask(closing->getCurrentUserProductVariants());
        // Gives a request that should not have been sent time to arrive before the count is taken.
        runEventsFor(200);
        // The one request belongs to the first store; a second would mean the closed store went on
        // loading.
        QCOMPARE(backend.requests().size(), 1);
    }

    // A list that arrives after sign-out is not written: the copy would outlive the session.
    void noCopyAfterSignOut()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        awaitTask(env.preferences()->setString("token", "tok1"));
        // The delay keeps the reply back long enough for clear() to run between request and reply.
        backend.on("GET", "/user/me", user(threeCourses(), 300));
        ProductVariantState store;
        auto loading = store.getCurrentUserProductVariants();
        // Fixes the order the test is about: the request is already out when the preferences are
        // cleared. Without this wait the sign-out could come before the request.
        QTRY_COMPARE(backend.requests().size(), 1);
        awaitTask(env.preferences()->clear());
        awaitTask(std::move(loading));
        // Checked after the load has ended, because until the reply is handled the key is absent
        // anyway and the check would prove nothing.
        QVERIFY(!env.preferences()->containsKey(ProductVariantState::kCacheKey));
    }

    // A dropped connection has a status of its own; the other rows, whether an error reply or a
    // payload that cannot be used, end as Failed.
    void failedLoadKeepsTheCachedList_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("status");
        QTest::newRow("unreachable") << dropped() << QString(Status::ConnectionFailed);
        QTest::newRow("error reply") << FakeBackend::error(500, "1", "boom") << QString(Status::Failed);
        // The numeric rating cannot be read, and one such course fails the whole load.
        QTest::newRow("unreadable course") << user(R"([{"rating":4.5}])") << QString(Status::Failed);
        // A user without the member is a failure, unlike user("[]"), which is a valid empty list
        // and ends as Fetched.
        QTest::newRow("user without a course list")
            << FakeBackend::payload(R"({"id":"u1"})") << QString(Status::Failed);
        QTest::newRow("no user") << FakeBackend::payload("null") << QString(Status::Failed);
    }
    void failedLoadKeepsTheCachedList()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, status);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // This copy still contains productVariantItems. If a failed load wrote the list back, the
        // items would be gone and the exact comparison at the end would notice.
        const QString copy = toQ(Json::parse(threeCourses().toStdString()).dump());
        awaitTask(env.preferences()->setString(ProductVariantState::kCacheKey, copy));
        backend.on("GET", "/user/me", reply);
        ProductVariantState store;
        Recorder recorder(store);

        awaitTask(store.getCurrentUserProductVariants());
        // The failure changes the status but leaves the ids taken from the copy in the store.
        QCOMPARE(recorder.seen,
                 (QStringList{QString(Status::Fetching) + ":", QString(Status::Fetched) + ":c1,c2,c3",
                              status + ":c1,c2,c3"}));
        QCOMPARE(*env.preferences()->getString(ProductVariantState::kCacheKey), copy);
    }

    // A settings file written before the list had a file of its own: opening it moves the list
    // out (the other values stay), and the list is read from its new place.
    void copyInTheSettingsFileMovesOut()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        const QString copy = toQ(Json::parse(threeCourses().toStdString()).dump());
        {
            // The inner scope matters: QSettings writes its values out when destroyed, so the file
            // is complete before the preferences are opened on it.
            QSettings old(env.settingsFile(), QSettings::IniFormat);
            old.setValue(ProductVariantState::kCacheKey, copy);
            old.setValue("auth_user", R"({"id":"u1"})");
        }
        // Configured again after the old file is on disk, since the move happens when the file is
        // opened.
        PreferenceStore::configure(env.settingsFile(), CredentialStore::memory());
        PreferenceStore *preferences = env.preferences();
        // The list can be read straight away, before the wait for the saves below.
        QCOMPARE(*preferences->getString(ProductVariantState::kCacheKey), copy);
        // Both files are read directly from disk next, so pending saves have to be done first.
        preferences->waitForSaves();
        const QSettings settings(env.settingsFile(), QSettings::IniFormat);
        QCOMPARE(settings.allKeys(), QStringList{"auth_user"});
        // The list's file lies beside the settings file and is named after the key, with ".json"
        // added.
        QFile own(QFileInfo(env.settingsFile()).dir().filePath(QString(ProductVariantState::kCacheKey) + ".json"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(own.readAll()), copy);
        // The mask keeps just the two read bits, so an empty result means neither the group nor
        // others can read the list.
        QCOMPARE(own.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());

        // With the backend unreachable, the ids recorded below can come only from the moved copy.
        backend.on("GET", "/user/me", dropped());
        ProductVariantState store;
        Recorder recorder(store);
        awaitTask(store.getCurrentUserProductVariants());
        QCOMPARE(recorder.seen,
                 (QStringList{QString(Status::Fetching) + ":", QString(Status::Fetched) + ":c1,c2,c3",
                              QString(Status::ConnectionFailed) + ":c1,c2,c3"}));
        QCOMPARE(preferences->getString("auth_user"), QString(R"({"id":"u1"})"));
    }

    // Each row gives the whole sequence expected, so a notification too many fails as well as a
    // wrong status.
    void failedLoadWithoutCopy_data()
    {
        QTest::addColumn<QByteArray>("copy"); // "" = no key
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("unreachable") << QByteArray() << dropped()
                                     << QStringList{QString(Status::Fetching) + ":",
                                                    QString(Status::ConnectionFailed) + ":"};
        // The backend's answer is valid here, so the Failed status comes from the copy alone.
        QTest::newRow("unreadable copy fails the load")
            << QByteArray("{not json") << user("[]")
            << QStringList{QString(Status::Fetching) + ":", QString(Status::Failed) + ":"};
        // Well-formed JSON of the wrong kind is treated like text that cannot be parsed.
        QTest::newRow("copy not an array")
            << QByteArray(R"({"a":1})") << user("[]")
            << QStringList{QString(Status::Fetching) + ":", QString(Status::Failed) + ":"};
        // Two entries instead of three: an empty copy gives no Fetched of its own before the reply
        // with c9.
        QTest::newRow("empty copy announces nothing")
            << QByteArray("[]") << user(R"([{"productVariantID":"c9"}])")
            << QStringList{QString(Status::Fetching) + ":", QString(Status::Fetched) + ":c9"};
        // A stored null neither fails the load nor announces itself; the single Fetched is for the
        // backend's empty list.
        QTest::newRow("null copy") << QByteArray("null") << user("[]")
                                   << QStringList{QString(Status::Fetching) + ":", QString(Status::Fetched) + ":"};
    }
    void failedLoadWithoutCopy()
    {
        QFETCH(QByteArray, copy);
        QFETCH(Reply, reply);
        QFETCH(QStringList, seen);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // An empty column leaves the key unset, which is a different case from storing "[]" or
        // "null".
        if (!copy.isEmpty())
            awaitTask(env.preferences()->setString(ProductVariantState::kCacheKey, QString::fromUtf8(copy)));
        backend.on("GET", "/user/me", reply);
        ProductVariantState store;
        Recorder recorder(store);
        awaitTask(store.getCurrentUserProductVariants());
        QCOMPARE(recorder.seen, seen);
    }

    // An empty reply empties the store's list but does not overwrite the copy, so the two differ
    // after this load.
    void emptyBackendListLeavesTheCopy()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        const QString copy = toQ(Json::parse(threeCourses().toStdString()).dump());
        awaitTask(env.preferences()->setString(ProductVariantState::kCacheKey, copy));
        backend.on("GET", "/user/me", user("[]"));
        ProductVariantState store;
        awaitTask(store.getCurrentUserProductVariants());
        QCOMPARE(store.status(), QString(Status::Fetched));
        // The list must be set and empty; an unset one would mean that nothing was loaded.
        QVERIFY(store.productVariants() && store.productVariants()->isEmpty());
        QCOMPARE(*env.preferences()->getString(ProductVariantState::kCacheKey), copy);
    }

    // A reply without a course, be it null or lacking the payload, is NotFound, and the store
    // returns nothing.
    void courseById_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("found");
        QTest::newRow("course") << FakeBackend::payload(
            R"({"productVariantID":"a/b c","productVariantItems":[{"id":"7"}]})")
                                << QString(Status::Fetched) << true;
        QTest::newRow("null payload") << FakeBackend::payload("null") << QString(Status::NotFound) << false;
        QTest::newRow("no payload") << Reply{.body = R"({"other":1})"} << QString(Status::NotFound) << false;
        // Even a 404 from the backend ends as Failed; NotFound is for replies that arrive without
        // an error but hold no course.
        QTest::newRow("error reply") << FakeBackend::error(404, "404", "No course") << QString(Status::Failed) << false;
        QTest::newRow("unreadable course")
            << FakeBackend::payload(R"({"endDate":"tomorrow"})") << QString(Status::Failed) << false;
        QTest::newRow("unreachable") << dropped() << QString(Status::ConnectionFailed) << false;
    }
    void courseById()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, status);
        QFETCH(bool, found);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // The reply is registered under the decoded path, while the check at the end looks at the
        // encoded one.
        backend.on("GET", "/productvariant/a/b c", reply);
        ProductVariantState store;
        Recorder recorder(store);

        const auto course = awaitTask(store.getProductVariantByID("a/b c"));
        QCOMPARE(bool(course), found);
        if (course)
            QCOMPARE(course->productVariantItems->constFirst().id, QString("7"));
        // Nothing follows the colon even when the course is found: it is returned to the caller
        // and not put into the list.
        QCOMPARE(recorder.seen, (QStringList{QString(Status::Fetching) + ":", status + ":"}));
        QVERIFY(!store.productVariants());
        // The id stays one path segment.
        QCOMPARE(backend.requests().constFirst().rawPath, QByteArray("/productvariant/a%2Fb%20c"));
    }

    // The service lets the exception through to its caller; turning it into a status is the
    // store's part.
    void serviceRethrowsFailures()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/productvariant/5", dropped());
        QVERIFY_THROWS_EXCEPTION(ConnectionFailedException,
                                 awaitTask(ProductVariantService::getProductVariantByID("5")));
    }

    void trainersInOrderOfArrival()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // The id is wrapped in quotes, so trainer("3", 300) answers {"id":"3"} after 300 ms.
        auto trainer = [](const QByteArray &id, int delayMs) {
            Reply r = FakeBackend::payload(R"({"id":")" + id + R"("})");
            r.delayMs = delayMs;
            return r;
        };
        // The delays of 0, 150 and 300 ms set the arrival order 7, "x y", 3, which differs from
        // the order asked for.
        backend.on("GET", "/user/3", trainer("3", 300));
        backend.on("GET", "/user/7", trainer("7", 0));
        backend.on("GET", "/user/5", FakeBackend::error(404, "404", "No user"));
        backend.on("GET", "/user/x y", trainer("x y", 150));
        ProductVariantState store;
        QSignalSpy spy(&store, &BaseState::changed);

        // Ids may be numbers or strings: 3 and "7" lead to /user/3 and /user/7.
        store.loadTrainersByIDs(Json::parse(R"([3, "7", 5, "x y"])"));
        QCOMPARE(spy.count(), 0);
        // Four lookups but three trainers, because the one for 5 fails and is passed over.
        QTRY_COMPARE_WITH_TIMEOUT(store.trainers().size(), 3, 5000);
        // Leaves time for a fourth notification, which the failed lookup must not cause.
        runEventsFor(100);
        QStringList order;
        for (const UserModel &u : store.trainers())
            order << *u.id;
        QCOMPARE(order, (QStringList{"7", "x y", "3"}));
        // One notification for each trainer added, with the store's status left at None
        // throughout.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(store.status(), QString(Status::None));
        QStringList paths;
        for (const auto &r : backend.requests())
            paths << QString::fromUtf8(r.rawPath);
        // Sorted because this check is about which lookups were sent; their order is checked in
        // trainerLookupsAreBounded.
        paths.sort();
        QCOMPARE(paths, (QStringList{"/user/3", "/user/5", "/user/7", "/user/x%20y"}));
    }

    // A course may name thousands of trainers: a few lookups run at a time, in list order, and
    // none is sent once the store (its screen) has gone.
    void trainerLookupsAreBounded()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        Json ids = Json::array();
        // The number of ids has to exceed kTrainerLookups, or the limit would not show.
        for (int i = 0; i < 30; ++i) {
            ids.push_back(i);
            Reply r = FakeBackend::payload(R"({"id":")" + QByteArray::number(i) + R"("})");
            // The first batch answers late enough that a slow run (sanitizers) still sees it
            // alone in flight; the rest answer at once.
            r.delayMs = i < int(ProductVariantState::kTrainerLookups) ? 1000 : 20;
            backend.on("GET", "/user/" + QString::number(i), r);
        }
        ProductVariantState store;
        store.loadTrainersByIDs(ids);
        // Waits for the first batch to arrive, then checks 50 ms later that the count has not
        // grown. The batch is held for 1000 ms, so no answer has yet made room for another lookup.
        QTRY_COMPARE(backend.requests().size(), int(ProductVariantState::kTrainerLookups));
        runEventsFor(50);
        QCOMPARE(backend.requests().size(), int(ProductVariantState::kTrainerLookups));
        // The remaining lookups go out as earlier ones finish, until all 30 trainers are in.
        QTRY_COMPARE_WITH_TIMEOUT(store.trainers().size(), 30, 10000);
        QStringList asked;
        for (const auto &r : backend.requests())
            asked << r.path;
        QStringList expected;
        for (int i = 0; i < 30; ++i)
            expected << "/user/" + QString::number(i);
        QCOMPARE(asked, expected);

        // Empties the request log so that the count below belongs to the second store alone.
        backend.clearRequests();
        auto *leaving = new ProductVariantState;
        leaving->loadTrainersByIDs(ids);
        QTRY_COMPARE(backend.requests().size(), int(ProductVariantState::kTrainerLookups));
        delete leaving;
        runEventsFor(400);
        QCOMPARE(backend.requests().size(), int(ProductVariantState::kTrainerLookups));
    }

    // Neither an object nor an empty array leads to a request, and the trainers stay empty.
    void trainerIdsNotAListAreIgnored()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        ProductVariantState store;
        store.loadTrainersByIDs(Json::parse(R"({"id": 3})"));
        store.loadTrainersByIDs(Json::array());
        runEventsFor(100);
        QVERIFY(backend.requests().isEmpty());
        QVERIFY(store.trainers().isEmpty());
    }

    void storeDestroyedMidLoadIsSafe()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/user/me", user(threeCourses(), 200));
        backend.on("GET", "/user/1", user("[]", 200));
        // Deleted by hand below while a list load and a trainer lookup are both under way; their
        // replies are held for 200 ms, so neither can have been handled by then.
        auto *store = new ProductVariantState;
        auto load = store->getCurrentUserProductVariants();
        store->loadTrainersByIDs(Json::parse("[1]"));
        delete store;
        // The task outlives the store and must still run to its end.
        awaitTask(std::move(load));
        // Longer than the 200 ms delay, so the trainer's reply also arrives after the store has
        // gone.
        runEventsFor(400);
        QCOMPARE(backend.requests().size(), 2);
    }
};

// Provides main() with a QCoreApplication, giving the event loop that sockets and timers need
// without a display. The moc output is included after it because the Q_OBJECT class is defined in
// a source file.
QTEST_GUILESS_MAIN(TestProductVariantStore)
#include "tst_product_variant_store.moc"
