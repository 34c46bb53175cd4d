#pragma once
#include "utils/json.h"
#include <QString>
#include <optional>

// A device registered to an account.
struct DeviceModel
{
    std::optional<qint64> id; // sent as a text of decimal digits
    std::optional<QString> brandName;
    std::optional<QString> model;
    std::optional<QString> deviceName;
    std::optional<QString> platform; // "android", "ios", "desktop", "desktop_web", any case

    // Throws when "id" is neither null nor a text of decimal digits, or when a text member
    // holds another JSON type. "ip" is read past, whatever it holds: the record keeps no address.
    static DeviceModel fromJson(const Json &json);
    // "id", "brandName", "model", "deviceName", "platform", "ip" (always null), in that order.
    Json toJson() const;
};
