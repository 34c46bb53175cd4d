/*
 * Sends notifications over D-Bus without blocking and translates between the service's ids and the
 * handles given to callers. show() allots a handle, and the service's reply later files it in
 * m_handles under the service's id. The two slots look ids up there to emit signals with the
 * handle. A notification that cannot be shown still ends in closed(), so callers need only one
 * path for clean-up.
 */
#include "platform/desktop_notifications.h"
#include "utils/Logger.h"
#ifdef LMS_NOTIFICATIONS_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#endif

namespace {
#ifdef LMS_NOTIFICATIONS_DBUS
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
#endif
} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent) : QObject(parent)
{}

#ifdef LMS_NOTIFICATIONS_DBUS
// The signals are subscribed to with the first notification, so that nothing touches the bus
// before one is due.
void DesktopNotifications::listen()
{
    if (m_listening)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // When either subscription fails, m_listening stays false and the next show() tries again.
    m_listening = bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                              SLOT(onActionInvoked(uint, QString)))
        && bus.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), this,
                       SLOT(onNotificationClosed(uint, uint)));
}

int DesktopNotifications::show(const QString &summary, const QString &body, const QString &actionKey,
                               const QString &actionLabel)
{
    const int handle = ++m_nextHandle;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Logger::Log("Notifications", QStringLiteral("no session bus: not shown"));
        // Queued, so the caller already holds the handle when closed() reaches it.
        QMetaObject::invokeMethod(
            this, [this, handle] { emit closed(handle); }, Qt::QueuedConnection);
        return handle;
    }
    // Subscribing before Notify is sent means the signals for this notification find a listener.
    listen();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // The urgency is wrapped as a uchar because D-Bus values are typed and this hint is a byte; a
    // plain int would go out as another type.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("com.quillbrook.lms")},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    // The 0 asks for a new notification instead of replacing one, the list pairs the action's key
    // with its label, and -1 leaves the timeout to the service.
    call << QStringLiteral("Quillbrook LMS") << uint(0) << QStringLiteral("com.quillbrook.lms") << summary
         << body.toHtmlEscaped() << QStringList{actionKey, actionLabel} << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, handle] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            Logger::Log("Notifications", QStringLiteral("not shown: ") + reply.error().name());
            emit closed(handle);
            return;
        }
        m_handles.insert(reply.value(), handle);
    });
    return handle;
}
#else
void DesktopNotifications::listen()
{}

int DesktopNotifications::show(const QString &, const QString &, const QString &, const QString &)
{
    const int handle = ++m_nextHandle;
    Logger::Log("Notifications", QStringLiteral("no notification service on this platform"));
    QMetaObject::invokeMethod(
        this, [this, handle] { emit closed(handle); }, Qt::QueuedConnection);
    return handle;
}
#endif

void DesktopNotifications::onActionInvoked(uint id, const QString &actionKey)
{
    const auto it = m_handles.constFind(id);
    // An unknown id, such as one of another application's notifications, is ignored. The entry
    // stays after an action, since the close signal is what removes it.
    if (it != m_handles.constEnd())
        emit actionInvoked(*it, actionKey);
}

void DesktopNotifications::onNotificationClosed(uint id, uint)
{
    const auto it = m_handles.constFind(id);
    if (it == m_handles.constEnd())
        return;
    // Copied first, because erasing the entry invalidates the iterator.
    const int handle = *it;
    m_handles.erase(it);
    emit closed(handle);
}
