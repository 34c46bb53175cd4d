/*
 * Tests the devices screen from both ends: the functions that turn a device's data into a name, a
 * details line and an icon, and the rendered screen as it loads, resets, fails and closes. Each
 * `_data` slot fills a table, and the slot of the same name runs once per row of it. A screen test
 * registers replies on the FakeBackend, calls open(), then waits with the QTRY macros, because
 * replies arrive through the event loop. Registering a path again changes what the next reload
 * receives, so the place of those calls within a test matters.
 */
#include "accessibility.h"
#include "components/dialog_host.h"
#include "devices/devices_list_controller.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/device.module.h"
#include "test_support.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin has to be imported by name; otherwise the linker can drop it and
// its QML types are not found.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)
Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace {
// Two devices of this machine's platform (desktop_web) and two of others.
const QByteArray kDevices =
    R"([{"id":"301","brandName":"Google","model":"Pixel 7","deviceName":"maya\u0027s PIXEL","platform":"android"},)"
    R"({"id":"302","brandName":"Dell","model":"OptiPlex","deviceName":"OFFICE pc","platform":"desktop_web"},)"
    R"({"id":"303","brandName":"Lenovo","model":"X1","deviceName":"","platform":"desktop_web"},)"
    R"({"id":"304","brandName":"Apple","model":"iPhone 14","deviceName":"","platform":"IOS"}])";
// This list is not empty, but it has no desktop_web entry, so a reload that keeps only this
// platform's devices ends with none.
const QByteArray kOtherPlatformsOnly = R"([{"id":"301","platform":"android"},{"id":"304","platform":"ios"}])";

// Reads the "text" property by name, so it works on any item type that has one. An item without it
// yields an empty string rather than being skipped, which keeps positions in step with the items.
QStringList texts(const QList<QQuickItem *> &items)
{
    QStringList out;
    for (QQuickItem *item : items)
        out << item->property("text").toString();
    return out;
}
} // namespace

// The devices screen rendered offscreen against a FakeBackend: rows, reset outcomes, failures
// and their retry, and leaving once this platform has no device left.
class TestDevicesList : public QObject
{
    Q_OBJECT

    FakeBackend backend;
    std::unique_ptr<TestEnv> env;
    // Declared after env so that it is destroyed first, while the environment it was built in
    // still exists.
    std::unique_ptr<ScreenHost> host;

    // Sets up the navigator before the screen is built, so the screen finds its own route on top.
    // With onSignIn there is a sign-in screen below to close onto; without it the devices screen
    // is the only entry. "devices" is the username that later shows up in the requests.
    void open(bool onSignIn = true, QSize size = QSize(800, 700))
    {
        if (onSignIn) {
            Navigator::instance()->pushNamedAndRemoveAll(Route::SignInWithEmail);
            Navigator::instance()->pushNamed(Route::DevicesList, QString("devices"));
        } else {
            Navigator::instance()->pushNamedAndRemoveAll(Route::DevicesList, QString("devices"));
        }
        host = std::make_unique<ScreenHost>(Route::DevicesList, QString("devices"), size);
        QVERIFY2(host->screen(), qPrintable(host->error()));
    }
    QQuickItem *root() const { return host->screen(); }
    DevicesListController *controller() const { return root()->findChild<DevicesListController *>(); }
    // Counts visible rows only, so rows that exist but are hidden behind a failure view do not
    // count.
    QList<QQuickItem *> rows() const { return visibleItems(root(), "DeviceListItem"); }
    bool shows(const char *name) const { return !visibleItems(root(), name).isEmpty(); }
    // Invokes the button's "clicked" directly instead of sending a mouse event, so the button's
    // position in the window does not matter. The index counts the visible items of that name;
    // value() gives null past the end, and the check then fails with the name as its message.
    void press(const char *name, int index = 0)
    {
        QQuickItem *button = visibleItems(root(), name).value(index);
        QVERIFY2(button, name);
        QMetaObject::invokeMethod(button, "clicked");
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        // The backend lives as long as the test object. Without this, lookups such as
        // requestsTo(...)[0] and the request counts would see requests of an earlier row.
        backend.clearRequests();
        // The tests that expect two rows after a reload rely on "linux" going with the desktop_web
        // entries of kDevices.
        env = std::make_unique<TestEnv>(backend.baseUrl(), "linux");
        DialogHost::instance()->clearHistory();
    }
    // Qt Test calls this after a failed check too, so the screen is gone before init() replaces
    // the environment.
    void cleanup() { host.reset(); }

    void namesAndIcons_data()
    {
        QTest::addColumn<QString>("deviceName"); // "<absent>" for a missing member
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<DeviceIconKind::Kind>("icon");
        QTest::newRow("android") << ""
                                 << "android"
                                 << "Unknown Android Device" << DeviceIconKind::Android;
        QTest::newRow("ios in capitals") << ""
                                         << "IOS"
                                         << "Unknown IOS Device" << DeviceIconKind::Ios;
        QTest::newRow("desktop") << "<absent>"
                                 << "Desktop"
                                 << "Unknown Desktop Device" << DeviceIconKind::Desktop;
        QTest::newRow("desktop_web") << ""
                                     << "desktop_web"
                                     << "Unknown Desktop Device" << DeviceIconKind::Monitor;
        // A platform that is present but not recognised gives an empty name and the monitor icon.
        // A missing platform, in the next row, gives "Unknown Device" and the generic icon
        // instead.
        QTest::newRow("other platform") << ""
                                        << "tv"
                                        << "" << DeviceIconKind::Monitor;
        QTest::newRow("no platform") << ""
                                     << "<absent>"
                                     << "Unknown Device" << DeviceIconKind::Generic;
        // A device's own name gets a capital first letter and lower case for the rest, whatever
        // case it came in. The next row shows that a leading digit stays as it is while "LAPTOP"
        // is still lowered.
        QTest::newRow("own name, mixed case") << "mAYA's PIXEL 7a"
                                              << "android"
                                              << "Maya's pixel 7a" << DeviceIconKind::Android;
        QTest::newRow("own name, leading digit") << "2nd LAPTOP"
                                                 << "<absent>"
                                                 << "2nd laptop" << DeviceIconKind::Generic;
        QTest::newRow("one letter") << "x"
                                    << "ios"
                                    << "X" << DeviceIconKind::Ios;
    }
    void namesAndIcons()
    {
        QFETCH(QString, deviceName);
        QFETCH(QString, platform);
        DeviceModel device;
        // For "<absent>" the member stays unset, which is a different input from an empty string.
        if (deviceName != "<absent>")
            device.deviceName = deviceName;
        if (platform != "<absent>")
            device.platform = platform;
        QTEST(GetDeviceName(device), "name");
        QTEST(deviceIconKind(device), "icon");
        // Neither model nor brand is set in these rows, and each missing part is written as
        // "null".
        QCOMPARE(deviceDetails(device), QString("null null"));
    }

    // What a screen reader says for the icon drawn for each platform text.
    void iconNames_data()
    {
        QTest::addColumn<QString>("platform"); // "<absent>" for a missing member
        QTest::addColumn<QString>("name");
        QTest::newRow("android") << "Android"
                                 << "Android phone";
        QTest::newRow("ios") << "ios"
                             << "iPhone";
        QTest::newRow("desktop") << "DESKTOP"
                                 << "Desk";
        // "desktop" and "desktop_web" have different icons, so they must also be announced
        // differently.
        QTest::newRow("desktop_web") << "desktop_web"
                                     << "Desktop monitor";
        QTest::newRow("no platform") << "<absent>"
                                     << "Device";
    }
    void iconNames()
    {
        QFETCH(QString, platform);
        DeviceModel device;
        if (platform != "<absent>")
            device.platform = platform;
        // Loads the icon's QML file on its own, without the list around it, and passes the kind as
        // an int property.
        ScreenHost icon("devices/DeviceIcon.qml", QSize(40, 40), {{"kind", int(deviceIconKind(device))}});
        QVERIFY2(icon.screen(), qPrintable(icon.error()));
        QTEST(accessibleName(icon.screen()), "name");
    }

    void showsEveryDeviceFirst()
    {
        backend.on("GET", "/devices", FakeBackend::payload(kDevices));
        open(true, QSize(1400, 700));
        QCOMPARE(root()->property("title").toString(), QString("Manage Devices"));
        QVERIFY(shows("deviceLimitNotice"));
        QTRY_COMPARE(rows().size(), 4);
        // Rows keep the order of the reply, 301 to 304. The last two have empty names, so they
        // show the text derived from their platform.
        QCOMPARE(texts(visibleItems(root(), "deviceName")),
                 (QStringList{"Maya's pixel", "Office pc", "Unknown Desktop Device", "Unknown IOS Device"}));
        // The model comes before the brand, although the reply lists the brand first.
        QCOMPARE(texts(visibleItems(root(), "deviceDetails")).first(), QString("Pixel 7 Google"));
        QCOMPARE(visibleItems(root(), "deviceIcon").last()->property("kind").toInt(), int(DeviceIconKind::Ios));
        // The window is 1400 wide, so a width of 1100 shows that the area stops growing instead of
        // filling the window.
        QCOMPARE(findItem(root(), "deviceArea")->width(), 1100.0);
        QVERIFY(shows("backButton"));
        QCOMPARE(backend.requestsTo("/devices")[0].query.queryItemValue("Username"), QString("devices"));
    }

    // While a reset runs every row shows the spinner; the outcome then decides what is shown.
    void resetOutcomes_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("dialog"); // "<none>" when none
        QTest::addColumn<int>("body");       // DevicesListController::LoadState afterwards
        QTest::addColumn<int>("rowsAfter");
        const int devices = int(DevicesListController::LoadState::Loaded);
        // The first load shows all four devices, but the reload after a reset keeps only this
        // platform's, 302 and 303, hence 2 rows.
        QTest::newRow("removed: this platform's devices") << FakeBackend::payload("{}") << "<none>" << devices << 2;
        QTest::newRow("refused with a message")
            << FakeBackend::error(404, "1025", "No such device on this account.") << "No such device on this account."
            << int(DevicesListController::LoadState::Failed) << 0;
        // For code 137 the dialog shows the controller's own text, not the message sent by the
        // backend.
        QTest::newRow("refused with 137")
            << FakeBackend::error(400, "137", "A device was removed recently.")
            << DevicesListController::kTryAgainLaterText << int(DevicesListController::LoadState::Failed) << 0;
        // The message of an earlier refusal, if any: here none.
        QTest::newRow("answer without payload") << FakeBackend::Reply{200, "{}"} << "" << devices << 4;
        QTest::newRow("no connection") << FakeBackend::dropped() << "<none>"
                                       << int(DevicesListController::LoadState::ConnectionFailed) << 0;
    }
    void resetOutcomes()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, dialog);
        backend.on("GET", "/devices", FakeBackend::payload(kDevices));
        // The delay keeps the request open long enough for the spinners to be observed below.
        reply.delayMs = 300;
        backend.on("POST", "/device/reset", reply);
        open();
        QTRY_COMPARE(rows().size(), 4);
        if (QTest::currentDataTag() == QByteArray("no connection")) // the reload cannot connect either
            backend.on("GET", "/devices", FakeBackend::dropped());
        // Index 1 is the second row, device 302, which the request body checked at the end must
        // name.
        press("resetButton", 1);
        QTRY_COMPARE(visibleItems(root(), "resetProgress").size(), 4);
        QVERIFY(!shows("resetButton"));

        QTRY_VERIFY(!shows("resetProgress"));
        QTRY_VERIFY(controller()->loadState() != DevicesListController::LoadState::Loading);
        // Gives late events time to arrive, so that a second dialog or a further state change
        // would be noticed by the checks below.
        runEventsFor(100);
        QTEST(int(controller()->loadState()), "body");
        if (dialog == "<none>") {
            QVERIFY(DialogHost::instance()->history().isEmpty());
        } else {
            QCOMPARE(DialogHost::instance()->history().size(), 1);
            QCOMPARE(DialogHost::instance()->history()[0].title, QString("Reset Failed"));
            QCOMPARE(DialogHost::instance()->history()[0].text, dialog);
            QCOMPARE(DialogHost::instance()->history()[0].button, QString("OK"));
        }
        QFETCH(int, rowsAfter);
        QTRY_COMPARE(int(rows().size()), rowsAfter);
        // The body is compared as bytes, so the order of its two members counts as well as their
        // values.
        QCOMPARE(backend.requestsTo("/device/reset")[0].body, QByteArray(R"({"deviceID":"302","username":"devices"})"));
        QCOMPARE(Navigator::instance()->currentScreen(), QString("DevicesList"));
    }

    // A list that cannot be loaded never leaves the placeholder: each failure offers "Retry",
    // which loads this platform's devices.
    void failedLoadRecoversOnRetry_data()
    {
        QTest::addColumn<FakeBackend::Reply>("failure");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("retry");
        QTest::newRow("no connection") << FakeBackend::dropped() << "ConnectionFailedUI"
                                       << "retryButton";
        QTest::newRow("error reply") << FakeBackend::error(404, "1024", "No account") << "deviceError"
                                     << "errorRetryButton";
        // The request itself succeeds here, but a payload that is not a list ends in the same view
        // as an error reply.
        QTest::newRow("unreadable list") << FakeBackend::payload(R"({"not":"a list"})") << "deviceError"
                                         << "errorRetryButton";
    }
    void failedLoadRecoversOnRetry()
    {
        QFETCH(FakeBackend::Reply, failure);
        QFETCH(QString, view);
        QFETCH(QString, retry);
        backend.on("GET", "/devices", failure);
        open();
        QTRY_VERIFY(shows(view.toUtf8()));
        QVERIFY(!shows("SkeletonLoadingListTile"));
        QVERIFY(shows("backButton"));

        backend.on("GET", "/devices", FakeBackend::payload(kDevices));
        press(retry.toUtf8());
        // Two rows, not four: unlike the first load of a fresh screen, the retry keeps only this
        // platform's devices.
        QTRY_COMPARE(rows().size(), 2);
        QVERIFY(!shows(view.toUtf8()));
        // One request for the failed load and one for the retry, so the screen does not repeat a
        // failed load by itself.
        QCOMPARE(backend.requestsTo("/devices").size(), 2);
    }

    // Once a reload has no device of this platform left, the screen goes.
    void leavesWhenNoDeviceOfThisPlatformIsLeft_data()
    {
        QTest::addColumn<bool>("onSignIn");
        QTest::addColumn<QStringList>("screens");
        QTest::newRow("closes onto sign-in") << true << QStringList{"SignInWithEmail"};
        QTest::newRow("only screen: sign-in replaces it") << false << QStringList{"SignInWithEmail"};
    }
    void leavesWhenNoDeviceOfThisPlatformIsLeft()
    {
        QFETCH(bool, onSignIn);
        backend.on("GET", "/devices", FakeBackend::payload(kDevices));
        backend.on("POST", "/device/reset", FakeBackend::payload("{}"));
        open(onSignIn);
        QTRY_COMPARE(rows().size(), 4);
        // Has to come after the four rows have appeared, since it replaces the reply that the
        // first load needs.
        backend.on("GET", "/devices", FakeBackend::payload(kOtherPlatformsOnly));
        press("resetButton", 2);
        QTRY_VERIFY(controller()->hasLeft());
        runEventsFor(200); // the store's reload and the row's reload both answer; the screen goes once
        QTEST(Navigator::instance()->screens(), "screens");
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
LMS_QUICK_TEST_MAIN(TestDevicesList)
#include "tst_devices_list.moc"
