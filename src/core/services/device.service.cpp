/*
 * Lists an account's devices and resets one of them. Each public method wraps a coroutine in
 * logged() with its own failure policy, as a list may be missing but a failed reset has to reach
 * the caller. The list coroutine leaves the reading to readDevices(), whose exception for a
 * malformed list passes through that same policy.
 */
#include "services/device.service.h"
#include "exceptions/connection_failed_exception.h"
#include "exceptions/generic_message_exception.h"
#include "models/json_fields.h"
#include "net/api.h"
#include "services/auth.service.h"
#include "services/service_call.h"
#include "utils/Logger.h"
#include <stdexcept>

namespace {

constexpr const char *kListLabel = "DeviceService.getDevicesByUsername";

// Built outside the coroutines (the rule at ApiCallOptions).
QString devicesUrl(const QString &userName)
{
    return APIHelper::url(AuthService::withQuery("/devices", {{"Username", userName}}));
}

ApiCallOptions resetOptions(const QString &userName, const std::optional<qint64> &deviceId)
{
    Json body = Json::object();
    // The id is sent as text: 17 becomes "17", and a missing id becomes the word "null", not a
    // JSON null.
    body["deviceID"] = deviceId ? std::to_string(*deviceId) : std::string("null");
    body["username"] = toStd(userName);
    return ApiCallOptions::post(toQ(body.dump()));
}

QCoro::Task<std::optional<QList<DeviceModel>>> getDevicesByUsernameWork(QString userName)
{
    auto request = APIHelper::makeAPICall(devicesUrl(userName));
    const auto reply = co_await std::move(request);
    if (!reply || !reply->is_object() || reply->contains("error"))
        co_return std::nullopt;
    const Json *payload = JsonFields::payload(reply);
    if (!payload)
        co_return std::nullopt;
    co_return DeviceService::readDevices(*payload);
}

QCoro::Task<bool> resetDeviceWork(QString userName, std::optional<qint64> deviceId)
{
    auto request = APIHelper::makeAPICall(APIHelper::url("/device/reset"), resetOptions(userName, deviceId));
    const auto reply = co_await std::move(request);
    // The pointer from payload() ends the chain as a bool, so a reply that lacks a payload counts
    // as not reset.
    co_return reply && reply->is_object() && !reply->contains("error") && JsonFields::payload(reply);
}

} // namespace

QList<DeviceModel> DeviceService::readDevices(const Json &payload)
{
    if (!payload.is_array())
        throw std::invalid_argument("the device list is not a JSON array");
    QList<DeviceModel> devices;
    for (const Json &element : payload) {
        // The try block sits inside the loop so that a bad element costs only itself: of three
        // elements with the second unreadable, two are returned. If none can be read the list is
        // empty, which is not the same as nothing.
        try {
            devices.append(DeviceModel::fromJson(element));
        } catch (const std::exception &e) {
            Logger::Log(kListLabel, QString::fromUtf8(e.what()));
        }
    }
    return devices;
}

QCoro::Task<std::optional<QList<DeviceModel>>> DeviceService::getDevicesByUsername(QString userName)
{
    return logged("DeviceService.getDevicesByUsername", OnFailure::AbsentUnlessConnection,
                  getDevicesByUsernameWork(std::move(userName)));
}

QCoro::Task<bool> DeviceService::resetDevice(QString userName, std::optional<qint64> deviceId)
{
    return logged("DeviceService.resetDevice", OnFailure::RethrowRefusalsUnlogged,
                  resetDeviceWork(std::move(userName), std::move(deviceId)));
}
