/*
 * Holds the requested orientation and keep-awake state, emitting a change signal only when a value
 * really changes. Where D-Bus support is built in, turning keep-awake on sends Inhibit and stores
 * the cookie from the reply, and turning it off hands that cookie back with UnInhibit. As the
 * reply can come after further switches, its handler checks the current state before it keeps the
 * cookie.
 */
#include "platform/device_services.h"
#include "utils/Logger.h"
#include <QMetaEnum>
#ifdef LMS_SCREENSAVER_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {
#ifdef LMS_SCREENSAVER_DBUS
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver, method);
}
#endif
} // namespace

DeviceServices *DeviceServices::instance()
{
    // Allocated once and never deleted, so the pointer stays valid until the process ends.
    static auto *services = new DeviceServices;
    return services;
}

void DeviceServices::requestOrientation(Orientation orientation)
{
    // Logged before the comparison, so repeated requests show up in the log too.
    Logger::Log("Orientation", QString::fromLatin1(QMetaEnum::fromType<Orientation>().valueToKey(int(orientation))));
    if (m_orientation == orientation)
        return;
    m_orientation = orientation;
    emit orientationChanged();
}

void DeviceServices::setKeepAwake(bool on)
{
    if (m_keepAwake == on)
        return;
    // Set before the call goes out, because the reply handler reads m_keepAwake to decide whether
    // the cookie is still wanted.
    m_keepAwake = on;
    Logger::Log("Keep awake", on ? QStringLiteral("on") : QStringLiteral("off"));
    if (on)
        inhibitScreenSaver();
    else
        releaseScreenSaver();
    emit keepAwakeChanged();
}

#ifdef LMS_SCREENSAVER_DBUS
// Asynchronous: a desktop without the service answers with an error, which is ignored. A handle
// that arrives after keep-awake went off again (or while one is held) is given back at once.
void DeviceServices::inhibitScreenSaver()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("Quillbrook LMS") << QStringLiteral("Reading course material");
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            return;
        // With on, off, on in quick succession two Inhibit calls are under way: if the replies
        // carry 7 and then 8, 7 is stored and 8 is released below.
        if (m_keepAwake && m_inhibitCookie == 0) {
            m_inhibitCookie = reply.value();
            return;
        }
        QDBusMessage release = screenSaverCall(QStringLiteral("UnInhibit"));
        release << reply.value();
        QDBusConnection::sessionBus().asyncCall(release);
    });
}

void DeviceServices::releaseScreenSaver()
{
    // Zero means no cookie is held. If a reply is still due, its handler gives the cookie back.
    if (m_inhibitCookie == 0)
        return;
    QDBusMessage release = screenSaverCall(QStringLiteral("UnInhibit"));
    release << m_inhibitCookie;
    // Cleared so that it is released only once and the next Inhibit reply can be stored.
    m_inhibitCookie = 0;
    QDBusConnection::sessionBus().asyncCall(release);
}
#else
void DeviceServices::inhibitScreenSaver()
{}
void DeviceServices::releaseScreenSaver()
{}
#endif
