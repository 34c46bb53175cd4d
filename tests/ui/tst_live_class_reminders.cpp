#include "app_controller.h"
#include "components/toaster.h"
#include "components/url_launcher.h"
#include "content/live_class_item.h"
#include "content/live_class_reminders.h"
#include "debug_log.h"
#include "fake_backend.h"
#include "manual_ticker.h"
#include "platform/reminder_settings.h"
#include "private_session_bus.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "store/auth.module.h"
#include "test_support.h"
#include "utils/clock.h"
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QtTest>

namespace {
QStringList g_opened;
bool recordOpen(const QString &url)
{
    g_opened << url;
    return true;
}

const QDateTime kT0(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);

// A live class starting `startMinutes` after kT0, an hour long, written without a zone.
Json liveClass(const char *id, int startMinutes, const char *title = "Algebra live")
{
    const QDateTime start = kT0.addSecs(60 * startMinutes);
    const auto written = [](const QDateTime &at) { return toStd(at.toString("yyyy-MM-ddTHH:mm:ss")); };
    return {{"id", id},
            {"type", "LiveClass"},
            {"title", title},
            {"availableFrom", written(start)},
            {"availableTo", written(start.addSecs(3600))}};
}

// The desktop's notification service, as the reminders use it: it numbers each notification,
// keeps what it was asked to show, refuses when told to, and sends the student's action back.
class NotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown
    {
        uint id;
        QString summary, body;
        QStringList actions;
    };
    QList<Shown> shown;
    bool refuse = false;

    QStringList summaries() const
    {
        QStringList texts;
        for (const Shown &one : shown)
            texts << one.summary;
        return texts;
    }

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        if (refuse) {
            sendErrorReply(QDBusError::AccessDenied, "notifications are off");
            return 0;
        }
        shown << Shown{uint(shown.size() + 1), summary, body, actions};
        return shown.size();
    }
    QStringList GetCapabilities() { return {"actions", "body", "body-markup"}; }
    void CloseNotification(uint) {}

signals:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);
};
} // namespace

// The live class reminders against a notification service on a private session bus, with the
// clock and the check interval moved by the test.
class TestLiveClassReminders : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<ManualClock> ticks;
    std::unique_ptr<NotificationServer> server;
    std::unique_ptr<LiveClassReminders> reminders;
    QDateTime now;

    void answerUpcoming(const Json &classes)
    {
        backend->on("GET", "/content/upcoming", FakeBackend::payloadOf(classes));
    }
    qsizetype upcomingAsked() { return backend->requestsTo("/content/upcoming").size(); }

    bool serveNotifications()
    {
        server = std::make_unique<NotificationServer>();
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notification-side");
        return bus.isConnected() && bus.registerService("org.freedesktop.Notifications")
            && bus.registerObject("/org/freedesktop/Notifications", server.get(),
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    }
    void stopServing()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notification-side");
        bus.unregisterObject("/org/freedesktop/Notifications");
        bus.unregisterService("org.freedesktop.Notifications");
        QDBusConnection::disconnectFromBus("notification-side");
        server.reset();
    }

    // A new run of the reminders for student 42 (a start of the app), once its first list came.
    void startReminders(const QList<int> &offsets = {10})
    {
        reminders = std::make_unique<LiveClassReminders>();
        QSignalSpy refreshed(reminders.get(), &LiveClassReminders::refreshed);
        reminders->setOffsets(offsets);
        reminders->start("42");
        QVERIFY(refreshed.wait());
    }
    // The backend's list becomes `classes`, and the reminders have asked for it.
    void refreshWith(const Json &classes)
    {
        answerUpcoming(classes);
        reminders->refresh();
        QVERIFY(waitFor([&] { return !reminders->isRefreshing(); }));
    }

    // Lets the clock run to `until`, one check interval at a time, as the timer would; a request
    // a check starts is answered before the clock moves on.
    void passTo(const QDateTime &until)
    {
        while (now < until)
            wakeAt(std::min(now.addMSecs(LiveClassReminders::kCheckIntervalMs), until));
    }
    // The clock jumps to `at` (the machine slept), then one check runs.
    void wakeAt(const QDateTime &at)
    {
        now = at;
        Clock::setFixed(now);
        ticks->advance(LiveClassReminders::kCheckIntervalMs);
        QVERIFY(waitFor([&] { return !reminders->isRefreshing(); }));
    }

private slots:
    void init()
    {
        backend = std::make_unique<FakeBackend>();
        env = std::make_unique<TestEnv>(backend->baseUrl());
        env->signIn(R"({"id":"42","firstName":"Ada"})");
        ticks = std::make_unique<ManualClock>();
        now = kT0;
        Clock::setFixed(now);
        ToastHost::instance()->clearHistory();
        g_opened.clear();
        UrlLauncher::setOpenerForTests(recordOpen);
        QVERIFY2(serveNotifications(), "no private session bus");
    }
    void cleanup()
    {
        reminders.reset();
        stopServing();
        ticks.reset();
        env.reset();
        Clock::reset();
    }

    // Each chosen offset notifies once before the class, and the start once more; no offset,
    // nothing at all. Offsets outside the five choices do not count.
    void offsets_data()
    {
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QStringList>("summaries");
        QTest::newRow("one") << QList<int>{10} << QStringList{"Live class in 10 minutes", "Live class starting now"};
        QTest::newRow("several") << QList<int>{60, 5, 15}
                                 << QStringList{"Live class in 60 minutes", "Live class in 15 minutes",
                                                "Live class in 5 minutes", "Live class starting now"};
        QTest::newRow("unknown ones dropped")
            << QList<int>{7, 10, 10, 0} << QStringList{"Live class in 10 minutes", "Live class starting now"};
        QTest::newRow("none") << QList<int>{} << QStringList{};
    }
    void offsets()
    {
        QFETCH(QList<int>, offsets);
        QFETCH(QStringList, summaries);
        answerUpcoming(Json::array({liveClass("31", 90, "<b>Q&A</b> live"),
                                    {{"id", "32"}, {"type", "RecordedVideos"}, {"title", "Not a class"}}}));
        startReminders(offsets);
        passTo(kT0.addSecs(100 * 60));
        QTRY_COMPARE(server->summaries(), summaries);
        runEventsFor(100);
        QCOMPARE(server->summaries(), summaries);
        if (summaries.isEmpty())
            return;
        // The title as plain text over the row's own time window, and the one action.
        const ContentModel shownClass = ContentModel::fromJson(liveClass("31", 90, "<b>Q&A</b> live"));
        QCOMPARE(server->shown.first().body,
                 "&lt;b&gt;Q&amp;A&lt;/b&gt; live\n" + *LiveClassItem::formatTime(shownClass));
        QCOMPARE(server->shown.first().actions, (QStringList{"join", "Join"}));
    }

    // What was shown stays shown: through a refresh, a restart of the app over the same
    // preferences, and the next 15-minute refresh; a sign-out forgets it.
    void exactlyOnce()
    {
        answerUpcoming(Json::array({liveClass("31", 30)}));
        startReminders();
        passTo(kT0.addSecs(14 * 60));
        QCOMPARE(upcomingAsked(), 1);
        passTo(kT0.addSecs(20 * 60 + 20));
        QCOMPARE(upcomingAsked(), 2); // every 15 minutes
        QTRY_COMPARE(server->summaries(), QStringList{"Live class in 10 minutes"});

        // Still within the minute the reminder may be late: only the kept record holds it back.
        refreshWith(Json::array({liveClass("31", 30)}));
        reminders.reset();
        env->restartStores();
        startReminders();
        passTo(kT0.addSecs(29 * 60));
        QCOMPARE(upcomingAsked(), 4);
        runEventsFor(100);
        QCOMPARE(server->summaries(), QStringList{"Live class in 10 minutes"});
        passTo(kT0.addSecs(37 * 60));
        QCOMPARE(upcomingAsked(), 5);
        QTRY_COMPARE(server->summaries(), (QStringList{"Live class in 10 minutes", "Live class starting now"}));

        PreferenceStore *preferences = env->preferences();
        QVERIFY(preferences->containsKey(LiveClassReminders::shownKey("42")));
        awaitTask(StoreRegistry::instance().authState()->logout(AuthState::SessionEnd::SignedOut));
        QVERIFY(!preferences->containsKey(LiveClassReminders::shownKey("42")));
    }

    // The backend changes the class after its first reminder: a moved class reminds again at its
    // new time and starts there, a class no longer listed says nothing more.
    void changedClass_data()
    {
        QTest::addColumn<int>("newStart"); // minutes after kT0; -1: gone from the list
        QTest::addColumn<QStringList>("summaries");
        QTest::newRow("unchanged") << 20 << QStringList{"Live class in 10 minutes", "Live class starting now"};
        QTest::newRow("moved later") << 60
                                     << QStringList{"Live class in 10 minutes", "Live class in 10 minutes",
                                                    "Live class starting now"};
        QTest::newRow("removed") << -1 << QStringList{"Live class in 10 minutes"};
    }
    void changedClass()
    {
        QFETCH(int, newStart);
        QFETCH(QStringList, summaries);
        answerUpcoming(Json::array({liveClass("31", 20)}));
        startReminders();
        passTo(kT0.addSecs(11 * 60));
        QTRY_COMPARE(server->summaries().size(), 1);

        refreshWith(newStart < 0 ? Json::array() : Json::array({liveClass("31", newStart)}));
        passTo(kT0.addSecs(90 * 60));
        QTRY_COMPARE(server->summaries(), summaries);
        runEventsFor(100);
        QCOMPARE(server->summaries(), summaries);
    }

    // After a sleep, reminders more than a minute late are dropped; the one at the start is
    // shown on waking while the class runs, and not after it ended.
    void lateWakeUp()
    {
        answerUpcoming(Json::array({liveClass("31", 60), liveClass("32", 60)}));
        startReminders({10, 30});
        wakeAt(kT0.addSecs(55 * 60)); // slept through both reminders
        runEventsFor(100);
        QVERIFY(server->shown.isEmpty());
        wakeAt(kT0.addSecs(51 * 60)); // a minute late is still in time
        wakeAt(kT0.addSecs(80 * 60)); // slept through the start of a running class
        QTRY_COMPARE(server->summaries(),
                     (QStringList{"Live class in 10 minutes", "Live class in 10 minutes", "Live class starting now",
                                  "Live class starting now"}));

        refreshWith(Json::array({liveClass("33", 130)}));
        wakeAt(kT0.addSecs(200 * 60)); // slept until after the end
        runEventsFor(100);
        QCOMPARE(server->shown.size(), 4);
    }

    // "Join" on a notification does what a tap on the class's row does: the same request, then
    // the same opened address or toast.
    void joinFromNotification_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("joining address") << QByteArray(
            "{\"openInSDK\":false,\"joining_Url\":\"https://meet.example.test/j/31\"}");
        QTest::newRow("through the SDK") << QByteArray("{\"openInSDK\":true,\"meetingId\":\"845\"}");
        QTest::newRow("no data") << QByteArray("null");
    }
    void joinFromNotification()
    {
        QFETCH(QByteArray, data);
        Json fetched = liveClass("31", 20);
        fetched["data"] = Json::parse(data.toStdString());
        backend->on("GET", "/content/31", FakeBackend::payloadOf(fetched));

        LiveClassItem row;
        row.setContent(ContentModel::fromJson(liveClass("31", 20)));
        row.tap();
        QTRY_VERIFY(!row.isLoading());
        const QStringList tapOpened = g_opened, tapToasts = ToastHost::instance()->history();
        QVERIFY(!tapOpened.isEmpty() || !tapToasts.isEmpty());
        g_opened.clear();
        ToastHost::instance()->clearHistory();

        answerUpcoming(Json::array({liveClass("31", 20)}));
        startReminders();
        passTo(kT0.addSecs(10 * 60 + 5));
        QTRY_COMPARE(server->shown.size(), 1);
        const qsizetype fetches = backend->requestsTo("/content/31").size();
        emit server->ActionInvoked(server->shown.first().id, "join");
        QTRY_COMPARE(backend->requestsTo("/content/31").size(), fetches + 1);
        QTRY_COMPARE(g_opened, tapOpened);
        QTRY_COMPARE(ToastHost::instance()->history(), tapToasts);

        // Another action, or another program's notification, joins nothing.
        emit server->ActionInvoked(server->shown.first().id, "default");
        emit server->ActionInvoked(777, "join");
        runEventsFor(200);
        QCOMPARE(backend->requestsTo("/content/31").size(), fetches + 1);
    }

    // Without a notification service, or when it refuses, the reminders run on and say so in one
    // debug line per notification.
    void noService_data()
    {
        QTest::addColumn<bool>("serviceThere");
        QTest::newRow("no service on the bus") << false;
        QTest::newRow("service refuses") << true;
    }
    void noService()
    {
        QFETCH(bool, serviceThere);
        if (serviceThere)
            server->refuse = true;
        else
            stopServing();
        DebugLogCapture log;
        answerUpcoming(Json::array({liveClass("31", 20)}));
        startReminders();
        passTo(kT0.addSecs(10 * 60 + 5));
        QTRY_COMPARE(log.text().count("Notifications"), 1);
        QVERIFY(log.text().contains("not shown"));
        passTo(kT0.addSecs(17 * 60));
        runEventsFor(100);
        QCOMPARE(log.text().count("Notifications"), 1);
        QVERIFY(reminders->isRunning());
    }

    // The app's reminders take the offsets chosen in Settings, and follow each change of them.
    void appRemindersFollowTheSettings()
    {
        QTemporaryDir dir;
        ReminderSettings::configure(dir.filePath("desktop_settings.ini"));
        ReminderSettings::instance()->setOffsets({30, 5});
        LiveClassReminders *appReminders = AppController::instance()->liveClassReminders();
        QCOMPARE(appReminders->offsets(), (QList<int>{5, 30}));
        ReminderSettings::instance()->setOffsets({});
        QCOMPARE(appReminders->offsets(), QList<int>());
        ReminderSettings::instance()->setOffsets({60});
        QCOMPARE(appReminders->offsets(), QList<int>{60});
    }
};

int main(int argc, char **argv)
{
    PrivateSessionBus bus;
    QGuiApplication app(argc, argv);
    TestLiveClassReminders test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QmlWarningRule::exec(&test, argc, argv);
}
#include "tst_live_class_reminders.moc"
