#pragma once
#include "models/device_model.h"
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The devices of an account and their reset. Neither request is signed in: the student is at
// the device limit and has no session. Stateless.
class DeviceService
{
public:
    // GET /devices?Username=<user name>. The payload list read element by element; an element
    // that cannot be read is logged and left out. No list (an error reply, a payload that is no
    // list, anything else that fails) gives nothing, logged. A connection failure is logged and
    // passed on, so that the caller can offer its retry.
    static QCoro::Task<std::optional<QList<DeviceModel>>> getDevicesByUsername(QString userName);
    // POST /device/reset {"deviceID", "username"}: true when the reply has "payload".
    // GenericMessageException is passed on unlogged; any other failure is logged and passed on.
    static QCoro::Task<bool> resetDevice(QString userName, std::optional<qint64> deviceId);

    // The payload as the list of devices; unreadable elements are logged and left out.
    // Throws when the payload is no list.
    static QList<DeviceModel> readDevices(const Json &payload);
};
