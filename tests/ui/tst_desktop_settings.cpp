#include "accessibility.h"
#include "fake_backend.h"
#include "platform/instance_channel.h"
#include "platform/reminder_settings.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "screen_host.h"
#include "test_support.h"
#include "window_tray.h"
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
const QString kFarSide = QStringLiteral("tray-far-side");
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// The desktop's tray as far as the app uses it: it takes icons by their bus name, or refuses.
class StatusNotifierWatcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered CONSTANT)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion CONSTANT)
public:
    bool refuse = false;
    QStringList items; // every icon asked for, taken or refused
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &service)
    {
        items << service;
        if (refuse)
            sendErrorReply(QDBusError::AccessDenied, "No icons today");
    }
};

// The watcher on a connection of its own, as another process on the session bus would be.
class FarSide
{
public:
    FarSide() : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kFarSide)) {}
    ~FarSide()
    {
        bus.unregisterService(kWatcher);
        QDBusConnection::disconnectFromBus(kFarSide);
    }
    bool startWatcher()
    {
        return bus.isConnected() && bus.registerService(kWatcher)
            && bus.registerObject("/StatusNotifierWatcher", &watcher,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    }
    // A call answered while this thread's event loop runs (the icon lives on it too).
    QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = bus.asyncCall(message);
        waitFor([&] { return pending.isFinished(); }, 5000);
        return pending.reply();
    }
    // The icon's menu entries by label, read as a tray reads them.
    QMap<QString, int> menu(const QString &service)
    {
        const QDBusMessage property = call(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                                           {QString("org.kde.StatusNotifierItem"), QString("Menu")});
        if (property.type() != QDBusMessage::ReplyMessage)
            return {};
        menuPath = qdbus_cast<QDBusObjectPath>(property.arguments().at(0).value<QDBusVariant>().variant()).path();
        const QDBusMessage layout =
            call(service, menuPath, "com.canonical.dbusmenu", "GetLayout", {0, -1, QStringList()});
        QMap<QString, int> entries;
        if (layout.type() == QDBusMessage::ReplyMessage)
            readEntries(layout.arguments().at(1).value<QDBusArgument>(), entries);
        return entries;
    }
    void click(const QString &service, int id)
    {
        call(service, menuPath, "com.canonical.dbusmenu", "Event",
             {id, QString("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0u});
    }
    bool registered(const QString &service) { return bus.interface()->isServiceRegistered(service); }

    QDBusConnection bus;
    StatusNotifierWatcher watcher;
    QString menuPath;

private:
    static void readEntries(const QDBusArgument &argument, QMap<QString, int> &entries)
    {
        int id = 0;
        QVariantMap properties;
        argument.beginStructure();
        argument >> id >> properties;
        if (properties.contains("label"))
            entries.insert(properties.value("label").toString(), id);
        argument.beginArray();
        while (!argument.atEnd()) {
            QDBusVariant child;
            argument >> child;
            readEntries(child.variant().value<QDBusArgument>(), entries);
        }
        argument.endArray();
        argument.endStructure();
    }
};
} // namespace

// The desktop choices on the settings screen, closing the window to the tray, and a second start.
class TestDesktopSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        // Only the test that runs the app's event loop lets a closed window end it.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void init() { ReminderSettings::configure(m_dir.filePath(QTest::currentTestFunction() + QString(".ini"))); }

    // Each offset is a switch named by its label, read and then Tabbed through in reading order;
    // turning the last one off shows "None", and every change is in the file at once.
    void reminderChoices()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        ScreenHost host("profile/Setting.qml", QSize(649, 1000));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        const QList<int> minutes{5, 10, 15, 30, 60};
        for (int m : minutes) {
            QQuickItem *control = switchOf(host, QString("reminder%1").arg(m));
            QVERIFY(control);
            QCOMPARE(accessibleName(control), QString("%1 minutes before").arg(m));
            QCOMPARE(accessibleRole(control), QAccessible::CheckBox);
            QCOMPARE(control->property("checked").toBool(), m == 10);
        }
        QQuickItem *none = findItem(host.screen(), "remindersNone");
        QVERIFY(!none->isVisible());

        tap(host, switchOf(host, "reminder10"));
        QVERIFY(waitFor([&] { return none->isVisible(); }));
        QCOMPARE(accessibleName(none), QString("None"));
        QCOMPARE(ReminderSettings(ReminderSettings::instance()->filePath()).offsets(), QList<int>{});

        tap(host, switchOf(host, "reminder60"));
        tap(host, switchOf(host, "reminder5"));
        QVERIFY(waitFor([&] { return !none->isVisible(); }));
        QCOMPARE(ReminderSettings(ReminderSettings::instance()->filePath()).offsets(), (QList<int>{5, 60}));

        QQuickItem *tray = switchOf(host, "keepInTray");
        QCOMPARE(accessibleName(tray), QString("Keep running in the tray"));
        QVERIFY(!tray->property("checked").toBool());
        tap(host, tray);
        QVERIFY(ReminderSettings(ReminderSettings::instance()->filePath()).keepInTray());

        findItem(host.screen(), "darkThemeSwitch")->forceActiveFocus();
        QStringList order{accessibleName(host.window().activeFocusItem())};
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(&host.window(), Qt::Key_Tab);
            order << accessibleName(host.window().activeFocusItem());
        }
        QCOMPARE(order,
                 (QStringList{"Switch Dark Theme", "5 minutes before", "10 minutes before", "15 minutes before",
                              "30 minutes before", "60 minutes before", "Keep running in the tray"}));
    }

    // Phones have no tray: the choice is not offered there.
    void trayChoiceOnDesktopsOnly_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("offered");
        QTest::newRow("linux") << "linux" << true;
        QTest::newRow("windows") << "windows" << true;
        QTest::newRow("android") << "android" << false;
        QTest::newRow("ios") << "ios" << false;
    }
    void trayChoiceOnDesktopsOnly()
    {
        QFETCH(QString, platform);
        QFETCH(bool, offered);
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), platform);
        ScreenHost host("profile/Setting.qml", QSize(649, 1000));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QCOMPARE(findItem(host.screen(), "keepInTray")->isVisible(), offered);
        QCOMPARE(findItem(host.screen(), "desktopHeading")->isVisible(), offered);
        QVERIFY(findItem(host.screen(), "reminder10")->isVisible());
    }

    // Closing the window: into the tray only with the choice on and a tray that takes the icon;
    // otherwise the close goes through (and the app quits with its last window, as before).
    void closingTheWindow_data()
    {
        QTest::addColumn<bool>("keepInTray");
        QTest::addColumn<bool>("watcher");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<bool>("staysInTray"); // else the app quits
        QTest::newRow("choice off") << false << true << false << false;
        QTest::newRow("on, tray there") << true << true << false << true;
        QTest::newRow("on, no tray") << true << false << false << false;
        QTest::newRow("on, tray refuses the icon") << true << true << true << false;
    }
    void closingTheWindow()
    {
        QFETCH(bool, keepInTray);
        QFETCH(bool, watcher);
        QFETCH(bool, refuses);
        QFETCH(bool, staysInTray);
        FarSide far;
        far.watcher.refuse = refuses;
        if (watcher)
            QVERIFY2(far.startWatcher(), "no session bus (run through scripts/sandbox)");
        ReminderSettings::instance()->setKeepInTray(keepInTray);
        QQuickWindow window;
        window.show();
        WindowTray tray(&window, ReminderSettings::instance());

        QCOMPARE(runApp(tray, [&] { window.close(); }), staysInTray ? kStillRunning : 0);
        QVERIFY(!window.isVisible());
        QCOMPARE(far.watcher.items.size(), staysInTray || refuses ? 1 : 0);
        // The icon stays up exactly while the window is in the tray.
        QCOMPARE(far.registered(tray.icon().serviceName()), staysInTray);
    }

    // The tray's menu, used from the far side: "Open" shows the window and takes the icon down,
    // "Quit" ends the app; a click on the icon itself opens too.
    void trayMenu()
    {
        FarSide far;
        QVERIFY2(far.startWatcher(), "no session bus (run through scripts/sandbox)");
        ReminderSettings::instance()->setKeepInTray(true);
        QQuickWindow window;
        window.show();
        WindowTray tray(&window, ReminderSettings::instance());
        QSignalSpy quit(&tray, &WindowTray::quitRequested);
        const QString service = tray.icon().serviceName();

        QVERIFY(!window.close());
        QVERIFY(waitFor([&] { return far.watcher.items.size() == 1; }));
        const QMap<QString, int> entries = far.menu(service);
        QCOMPARE(entries.keys(), (QStringList{"Open", "Quit"}));
        far.click(service, entries.value("Open"));
        QVERIFY(waitFor([&] { return window.isVisible(); }));
        QVERIFY(!far.registered(service));

        QVERIFY(!window.close());
        QVERIFY(waitFor([&] { return far.registered(service); }));
        far.call(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate", {0, 0});
        QVERIFY(waitFor([&] { return window.isVisible(); }));

        QVERIFY(!window.close());
        QVERIFY(waitFor([&] { return far.registered(service); }));
        QCOMPARE(far.menu(service).keys(), (QStringList{"Open", "Quit"}));
        QCOMPARE(runApp(tray, [&] { far.click(service, entries.value("Quit")); }), 0);
        QCOMPARE(quit.size(), 1);
        QVERIFY(!far.registered(service));
    }

    // A second start for the same data folder shows the running window, also from the tray.
    void secondStartShowsTheWindow()
    {
        FarSide far;
        QVERIFY2(far.startWatcher(), "no session bus (run through scripts/sandbox)");
        ReminderSettings::instance()->setKeepInTray(true);
        QTemporaryDir dataFolder;
        QVERIFY(!InstanceChannel::askRunningToShow(dataFolder.path()));

        QQuickWindow window;
        window.show();
        WindowTray tray(&window, ReminderSettings::instance());
        InstanceChannel channel(dataFolder.path());
        connect(&channel, &InstanceChannel::showRequested, &tray, &WindowTray::showWindow);
        QVERIFY(channel.listen());
        QVERIFY(!window.close());
        QVERIFY(waitFor([&] { return far.registered(tray.icon().serviceName()); }));

        QTemporaryDir otherFolder;
        QVERIFY(!InstanceChannel::askRunningToShow(otherFolder.path()));
        runEventsFor(200);
        QVERIFY(!window.isVisible());

        QVERIFY(InstanceChannel::askRunningToShow(dataFolder.path()));
        QVERIFY(waitFor([&] { return window.isVisible(); }));
        QVERIFY(!far.registered(tray.icon().serviceName()));
    }

private:
    static constexpr int kStillRunning = 7;
    // Runs the app's own event loop as main() does (quitting with the last window, and when the
    // tray asks) from `start` until it ends (exit code 0) or 1.5 s have passed (kStillRunning).
    static int runApp(WindowTray &tray, const std::function<void()> &start)
    {
        QMetaObject::Connection quits = connect(&tray, &WindowTray::quitRequested, qApp, &QCoreApplication::quit);
        QTimer begin;
        begin.setSingleShot(true);
        connect(&begin, &QTimer::timeout, start);
        QTimer stop;
        stop.setSingleShot(true);
        connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
        QGuiApplication::setQuitOnLastWindowClosed(true);
        begin.start(0);
        stop.start(1500);
        const int exitCode = QCoreApplication::exec();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        disconnect(quits);
        return exitCode;
    }
    static QQuickItem *switchOf(ScreenHost &host, const QString &row)
    {
        QQuickItem *item = findItem(host.screen(), row);
        return item ? qvariant_cast<QQuickItem *>(item->property("control")) : nullptr;
    }
    static void tap(ScreenHost &host, QQuickItem *item)
    {
        QTest::mouseClick(&host.window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    QTemporaryDir m_dir;
};

LMS_QUICK_TEST_MAIN(TestDesktopSettings)
#include "tst_desktop_settings.moc"
