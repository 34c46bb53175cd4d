// bench-live-class-reminders [IDLE_SECONDS [SCRIPTED_HOURS]]   (default 30 and 10)
//  The reminders of a signed-in student with 50 upcoming live classes, against a loopback
//  backend and a notification service on a private session bus, both in this process:
//  1. real time: the process's CPU over IDLE_SECONDS of idling (goal: under 1 % of a core);
//  2. scripted time: SCRIPTED_HOURS of checks, refreshes every 15 minutes and the notifications
//     they bring, run at once; resident memory after the first hour and at the end (goal: no
//     growth beyond noise, 1 MiB), and the CPU per scripted hour.
#include "content/live_class_reminders.h"
#include "bench_support.h"
#include "fake_backend.h"
#include "manual_ticker.h"
#include "private_session_bus.h"
#include "test_support.h"
#include "utils/clock.h"
#include <QDBusConnection>
#include <QEventLoop>
#include <QGuiApplication>
#include <cstdio>

namespace {
double processCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    uint count = 0;
public slots:
    uint Notify(const QString &, uint, const QString &, const QString &, const QString &, const QStringList &,
                const QVariantMap &, int)
    {
        return ++count;
    }
};

// 50 classes of an hour, one every 50 minutes from `from` on, written without a zone.
Json classesFrom(const QDateTime &from)
{
    Json classes = Json::array();
    for (int i = 0; i < 50; ++i) {
        const QDateTime start = from.addSecs(50 * 60 * (i + 1));
        classes.push_back({{"id", toStd(QString::number(100 + i))},
                           {"type", "LiveClass"},
                           {"title", toStd(QString("Class %1").arg(i + 1))},
                           {"availableFrom", toStd(start.toUTC().toString("yyyy-MM-ddTHH:mm:ss"))},
                           {"availableTo", toStd(start.toUTC().addSecs(3600).toString("yyyy-MM-ddTHH:mm:ss"))}});
    }
    return classes;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrivateSessionBus bus;
    QGuiApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? QString(argv[1]).toInt() : 30;
    const int scriptedHours = argc > 2 ? QString(argv[2]).toInt() : 10;

    NotificationServer server;
    QDBusConnection side = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notification-side");
    if (!side.registerService("org.freedesktop.Notifications")
        || !side.registerObject("/org/freedesktop/Notifications", &server, QDBusConnection::ExportAllSlots)) {
        std::fprintf(stderr, "no private session bus (dbus-daemon)\n");
        return 1;
    }
    FakeBackend backend;
    backend.on("GET", "/content/upcoming", FakeBackend::payloadOf(classesFrom(QDateTime::currentDateTimeUtc())));
    TestEnv env(backend.baseUrl());
    env.signIn(R"({"id":"42","firstName":"Ada"})");

    {
        LiveClassReminders reminders;
        reminders.setOffsets({5, 10, 15, 30, 60});
        reminders.start("42");
        spin([&] { return backend.requestsTo("/content/upcoming").size() == 1 && !reminders.isRefreshing(); });
        pump(500);
        const double rssBefore = residentMiB();
        const double cpuBefore = processCpuMs();
        // The app's own loop: asleep between events (pump() would wake it every millisecond).
        QEventLoop idle;
        QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
        idle.exec();
        const double cpuPercent = (processCpuMs() - cpuBefore) / (idleSeconds * 10.0);
        std::printf("real idle, %d s, 50 classes: CPU %.3f %% of a core (goal < 1 %%), resident %.1f -> %.1f MiB\n",
                    idleSeconds, cpuPercent, rssBefore, residentMiB());
    }

    ManualClock ticks;
    QDateTime now = QDateTime::currentDateTimeUtc();
    Clock::setFixed(now);
    backend.on("GET", "/content/upcoming", FakeBackend::payloadOf(classesFrom(now)));
    LiveClassReminders reminders;
    reminders.setOffsets({5, 10, 15, 30, 60});
    reminders.start("43");
    spin([&] { return !reminders.isRefreshing() && backend.requestsTo("/content/upcoming").size() >= 2; });
    const int checksPerHour = 3600 * 1000 / LiveClassReminders::kCheckIntervalMs;
    double rssAfterFirstHour = 0, cpuAfterFirstHour = 0;
    for (int hour = 0; hour < scriptedHours; ++hour) {
        for (int check = 0; check < checksPerHour; ++check) {
            now = now.addMSecs(LiveClassReminders::kCheckIntervalMs);
            Clock::setFixed(now);
            ticks.advance(LiveClassReminders::kCheckIntervalMs);
            spin([&] { return !reminders.isRefreshing(); });
            QCoreApplication::processEvents();
        }
        pump(20);
        if (hour == 0) {
            rssAfterFirstHour = residentMiB();
            cpuAfterFirstHour = processCpuMs();
        }
    }
    const double growth = residentMiB() - rssAfterFirstHour;
    std::printf("scripted, %d h (%lld requests, %u notifications): resident %.1f MiB after the first hour, "
                "%+.2f MiB after the last (goal: no growth, under 1 MiB); CPU %.1f ms per scripted hour\n",
                scriptedHours, qlonglong(backend.requestsTo("/content/upcoming").size()), server.count,
                rssAfterFirstHour, growth,
                scriptedHours > 1 ? (processCpuMs() - cpuAfterFirstHour) / (scriptedHours - 1) : 0.0);
    Clock::reset();
    return 0;
}
#include "live_class_reminders.moc"
