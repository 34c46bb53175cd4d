#include "fake_backend.h"
#include "models/device_model.h"
#include "services/device.service.h"
#include "store/device.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include <QtTest>

Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace {
// The demo account's devices: two of this machine's platform (desktop_web), one with no platform.
const QByteArray kDevices =
    R"([{"id":"301","brandName":"Google","model":"Pixel 7","deviceName":"maya\u0027s PIXEL","platform":"android","ip":null},)"
    R"({"id":"302","brandName":"Dell","model":"OptiPlex","deviceName":"OFFICE pc","platform":"DESKTOP_WEB"},)"
    R"({"id":"303","brandName":null,"model":"X1","deviceName":"","platform":"desktop_web","ip":"10.0.0.7"},)"
    R"({"id":"305","brandName":"Acme","model":"Box","deviceName":"tv"}])";

QStringList ids(const DeviceState &store)
{
    QStringList out;
    for (const DeviceModel &d : store.devices().value_or(QList<DeviceModel>()))
        out << (d.id ? QString::number(*d.id) : QString("-"));
    return out;
}
} // namespace

// The device record, the two device requests and the device store, against a real HTTP server.
class TestDevices : public QObject
{
    Q_OBJECT

private slots:
    void readsDevice_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("written"); // toJson, "" when unreadable
        QTest::newRow("all members")
            << QByteArray(
                   R"({"ip":null,"platform":"ios","deviceName":"Phone","model":"14","brandName":"Apple","id":"42"})")
            << true << R"({"id":42,"brandName":"Apple","model":"14","deviceName":"Phone","platform":"ios","ip":null})";
        QTest::newRow("nulls and missing")
            << QByteArray(R"({"id":null,"brandName":null})") << true
            << R"({"id":null,"brandName":null,"model":null,"deviceName":null,"platform":null,"ip":null})";
        QTest::newRow("ip of any form is read past")
            << QByteArray(R"({"id":"7","ip":{"v4":"10.0.0.1"}})") << true
            << R"({"id":7,"brandName":null,"model":null,"deviceName":null,"platform":null,"ip":null})";
        QTest::newRow("ip text")
            << QByteArray(R"({"id":"7","ip":"10.0.0.1"})") << true
            << R"({"id":7,"brandName":null,"model":null,"deviceName":null,"platform":null,"ip":null})";
        QTest::newRow("id not digits") << QByteArray(R"({"id":"a1"})") << false << "";
        QTest::newRow("id with a sign") << QByteArray(R"({"id":"-1"})") << false << "";
        QTest::newRow("id empty") << QByteArray(R"({"id":""})") << false << "";
        QTest::newRow("id as a number") << QByteArray(R"({"id":42})") << false << "";
        QTest::newRow("id beyond 64 bits") << QByteArray(R"({"id":"99999999999999999999"})") << false << "";
        QTest::newRow("name of the wrong type") << QByteArray(R"({"id":"1","deviceName":5})") << false << "";
        QTest::newRow("not an object") << QByteArray(R"(["1"])") << false << "";
    }
    void readsDevice()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QString, written);
        try {
            const DeviceModel d = DeviceModel::fromJson(parseJson(json.toStdString()));
            QVERIFY(readable);
            QCOMPARE(toQ(d.toJson().dump()), written);
        } catch (const std::exception &e) {
            QVERIFY2(!readable, e.what());
        }
    }

    void loadsList_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<bool>("onlyCurrentPlatform");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("every platform") << FakeBackend::payload(kDevices) << false << QString(Status::Fetched)
                                        << QStringList{"301", "302", "303", "305"};
        // Compared lower-cased; a device without a platform belongs to none.
        QTest::newRow("this platform only")
            << FakeBackend::payload(kDevices) << true << QString(Status::Fetched) << QStringList{"302", "303"};
        QTest::newRow("one unreadable element is left out")
            << FakeBackend::payload(R"([{"id":"x9","platform":"desktop_web"},{"id":"2","platform":"desktop_web"}])")
            << true << QString(Status::Fetched) << QStringList{"2"};
        QTest::newRow("empty list") << FakeBackend::payload("[]") << true << QString(Status::Fetched) << QStringList{};
        QTest::newRow("payload is no list")
            << FakeBackend::payload(R"({"id":"1"})") << false << QString(Status::Failed) << QStringList{};
        QTest::newRow("error reply") << FakeBackend::error(404, "1024", "No account") << false
                                     << QString(Status::Failed) << QStringList{};
        QTest::newRow("no payload") << FakeBackend::Reply{200, "{}"} << false << QString(Status::Failed)
                                    << QStringList{};
        QTest::newRow("not JSON") << FakeBackend::Reply{200, "<html>"} << false << QString(Status::Failed)
                                  << QStringList{};
        QTest::newRow("no connection") << FakeBackend::dropped() << false << QString(Status::ConnectionFailed)
                                       << QStringList{};
    }
    void loadsList()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(bool, onlyCurrentPlatform);
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), "linux");
        backend.on("GET", "/devices", reply);
        DeviceState store;
        QStringList seen;
        connect(&store, &BaseState::changed, this, [&] { seen << store.status(); });
        awaitTask(store.getUserDevices("a b+c@x", onlyCurrentPlatform));
        QFETCH(QString, status);
        QCOMPARE(seen, (QStringList{Status::Fetching, status}));
        QTEST(ids(store), "ids");
        const auto sent = backend.requestsTo("/devices");
        QVERIFY(!sent.isEmpty()); // a dropped connection is tried twice by the network stack
        QCOMPARE(sent[0].rawPath, QByteArray("/devices?Username=a%20b%2Bc%40x"));
        QVERIFY(sent[0].header("Authorization").isEmpty()); // nobody is signed in
    }

    // A failed load keeps the list that was there: the screen shows its error view instead.
    void failedLoadKeepsEarlierList()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), "android");
        backend.on("GET", "/devices", FakeBackend::payload(kDevices));
        DeviceState store;
        awaitTask(store.getUserDevices("u"));
        QCOMPARE(ids(store), QStringList{"301"});
        backend.on("GET", "/devices", FakeBackend::error(500, "1", "down"));
        awaitTask(store.getUserDevices("u"));
        QCOMPARE(store.status(), QString(Status::Failed));
        QCOMPARE(ids(store), QStringList{"301"});
    }

    void resetOutcomes_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("resetStatus");
        QTest::addColumn<QString>("resetMessage");
        QTest::addColumn<QString>("status"); // the list's status once all is done
        QTest::addColumn<int>("reloads");
        QTest::newRow("removed") << FakeBackend::payload(R"({"removed":true})") << true << QString(Status::Done) << ""
                                 << QString(Status::Fetched) << 1;
        QTest::newRow("answer without payload")
            << FakeBackend::Reply{200, "{}"} << false << QString(Status::Failed) << "" << QString(Status::Fetched) << 0;
        QTest::newRow("refused with a message")
            << FakeBackend::error(404, "1025", "No such device") << false << QString(Status::Failed) << "No such device"
            << QString(Status::Failed) << 0;
        QTest::newRow("refused with 137")
            << FakeBackend::error(400, "137", "Later") << false << QString(Status::NeedTryAgainLater) << "Later"
            << QString(Status::Failed) << 0;
        QTest::newRow("no connection") << FakeBackend::dropped() << false << QString(Status::Failed) << ""
                                       << QString(Status::ConnectionFailed) << 0;
    }
    void resetOutcomes()
    {
        QFETCH(FakeBackend::Reply, reply);
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), "linux");
        backend.on("GET", "/devices", FakeBackend::payload(kDevices));
        backend.on("POST", "/device/reset", reply);
        DeviceState store;
        awaitTask(store.getUserDevices("devices", false));
        backend.clearRequests();
        QStringList resetSeen;
        connect(&store, &BaseState::changed, this, [&] { resetSeen << store.resetStatus(); });

        const bool removed = awaitTask(store.resetUserDevice("devices", 302));
        QTEST(removed, "removed");
        QCOMPARE(resetSeen.value(0), QString(Status::Processing));
        QFETCH(int, reloads);
        QTRY_COMPARE(backend.requestsTo("/devices").size(), reloads);
        QTRY_VERIFY(store.status() != Status::Fetching);
        QTEST(store.resetStatus(), "resetStatus");
        QTEST(store.resetMessage(), "resetMessage");
        QTEST(store.status(), "status");
        const auto sent = backend.requestsTo("/device/reset");
        QVERIFY(!sent.isEmpty()); // a dropped connection is tried twice by the network stack
        QCOMPARE(sent[0].body, QByteArray(R"({"deviceID":"302","username":"devices"})"));
        if (removed) // reloaded with this platform's devices only
            QCOMPARE(ids(store), (QStringList{"302", "303"}));
    }
};

QTEST_MAIN(TestDevices)
#include "tst_devices.moc"
