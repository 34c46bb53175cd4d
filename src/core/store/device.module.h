#pragma once
#include "models/device_model.h"
#include "store/base_state.h"
#include "store/statuses.h"
#include <QCoroTask>
#include <QList>
#include <optional>

// The devices of the account that reached its device limit, and the reset of one of them.
// Operations never throw.
class DeviceState : public BaseState
{
    Q_OBJECT
    Q_PROPERTY(QString resetStatus READ resetStatus NOTIFY changed)
    Q_PROPERTY(QString resetMessage READ resetMessage NOTIFY changed)
public:
    explicit DeviceState(QObject *parent = nullptr) : BaseState(Status::None, parent) {}

    QString resetStatus() const { return m_resetStatus; }
    QString resetMessage() const { return m_resetMessage; }
    const std::optional<QList<DeviceModel>> &devices() const { return m_devices; }

    // "Fectching", then "Fectched" with the list (only this platform's devices when
    // `onlyCurrentPlatform`; a device without a platform belongs to none), "Connection Failed",
    // or "Failed" (also when no list could be read).
    QCoro::Task<void> getUserDevices(QString userName, bool onlyCurrentPlatform = true);
    // true when the device was removed; the list then reloads (this platform only) on its own.
    // resetStatus ends "Done", "Failed" or "NeedTryAgainLater", never "Processing".
    QCoro::Task<bool> resetUserDevice(QString userName, std::optional<qint64> deviceId);

private:
    QString m_resetStatus = Status::None;
    QString m_resetMessage;
    std::optional<QList<DeviceModel>> m_devices;
};
