/*
 * Converts a registered device between JSON and DeviceModel. The id changes form on the way: it is
 * read from a text of digits, held as a 64-bit integer and written as a JSON number.
 */
#include "models/device_model.h"
#include <algorithm>
#include <stdexcept>

namespace {

std::optional<qint64> idOf(const Json &json)
{
    auto it = json.find("id");
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument("id is not a text");
    const QString text = toQ(it->get<std::string>());
    // toLongLong alone would take a sign or surrounding spaces, so "+5" and " 5" are turned away
    // here.
    const bool digitsOnly =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    bool ok = false;
    // ok stays false when the digit check fails and turns false on overflow, so "12a" and
    // "9223372036854775808" both end in the throw below.
    const qint64 id = digitsOnly ? text.toLongLong(&ok) : 0;
    if (!ok)
        throw std::invalid_argument("id is not a decimal integer: " + it->get<std::string>());
    return id;
}

} // namespace

DeviceModel DeviceModel::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("device is not a JSON object");
    DeviceModel d;
    d.id = idOf(json);
    d.brandName = optString(json, "brandName");
    d.model = optString(json, "model");
    d.deviceName = optString(json, "deviceName");
    d.platform = optString(json, "platform");
    return d;
}

Json DeviceModel::toJson() const
{
    Json json = Json::object();
    json["id"] = id ? Json(*id) : Json(nullptr);
    json["brandName"] = optToJson(brandName);
    json["model"] = optToJson(model);
    json["deviceName"] = optToJson(deviceName);
    json["platform"] = optToJson(platform);
    json["ip"] = nullptr;
    return json;
}
