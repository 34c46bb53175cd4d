/*
 * Loads a user's devices and resets one of them, turning each outcome into statuses that listeners
 * read after a notification. The list load reports through the base status, while a reset has its
 * own m_resetStatus and sets the base status only when an exception ends it. A successful reset
 * starts a new list load.
 */
#include "store/device.module.h"
#include "exceptions/connection_failed_exception.h"
#include "exceptions/generic_message_exception.h"
#include "services/device.service.h"
#include "utils/Logger.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"
#include <QPointer>

QCoro::Task<void> DeviceState::getUserDevices(QString userName, bool onlyCurrentPlatform)
{
    // The store can be destroyed while the coroutine is suspended, so self is tested after each
    // co_await before a member is touched.
    QPointer<DeviceState> self = this;
    setStatus(Status::Fetching);
    notifyListeners();
    try {
        auto load = DeviceService::getDevicesByUsername(userName);
        std::optional<QList<DeviceModel>> devices = co_await std::move(load);
        if (!self)
            co_return;
        if (!devices) {
            // Nothing readable came back: the screen offers its retry rather than loading forever.
            setStatus(Status::Failed);
            notifyListeners();
            co_return;
        }
        if (onlyCurrentPlatform) {
            // Both sides are lowered, so "Android" matches "android".
            const QString current = DevicePlatform::CurrentPlatform().toLower();
            devices->removeIf([&](const DeviceModel &d) { return !d.platform || d.platform->toLower() != current; });
        }
        setStatus(Status::Fetched);
        m_devices = std::move(devices);
        notifyListeners();
    } catch (...) {
        if (self)
            fail(std::current_exception(), "DeviceState.getUserDevices");
    }
}

QCoro::Task<bool> DeviceState::resetUserDevice(QString userName, std::optional<qint64> deviceId)
{
    QPointer<DeviceState> self = this;
    m_resetStatus = Status::Processing;
    notifyListeners();
    try {
        const bool removed = co_await keepingOwners([&] { return DeviceService::resetDevice(userName, deviceId); });
        if (!self)
            co_return removed;
        m_resetStatus = removed ? QString(Status::Done) : QString(Status::Failed);
        notifyListeners();
        // The task is not awaited: the caller gets true without waiting for the reloaded list.
        if (removed)
            getUserDevices(userName);
        co_return removed;
    } catch (const GenericMessageException &e) {
        if (!self)
            co_return false;
        m_resetMessage = e.message;
        // Code 137 becomes NeedTryAgainLater; any other code counts as a plain failure.
        m_resetStatus = e.errorCode == u"137" ? QString(Status::NeedTryAgainLater) : QString(Status::Failed);
        notifyListeners();
        setStatus(Status::Failed);
        notifyListeners();
    } catch (const ConnectionFailedException &) {
        // No answer: the rows give up their spinners and the screen offers its retry.
        if (!self)
            co_return false;
        m_resetStatus = Status::Failed;
        setStatus(Status::ConnectionFailed);
        notifyListeners();
    } catch (const std::exception &e) {
        if (!self)
            co_return false;
        Logger::Log("DeviceState.resetUserDevice", QString::fromUtf8(e.what()));
        m_resetStatus = Status::Failed;
        setStatus(Status::Failed);
        notifyListeners();
    }
    // Reached only from the handlers above, once they have published the failure.
    co_return false;
}
