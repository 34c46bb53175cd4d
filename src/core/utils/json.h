#pragma once
#include "utils/json_depth.h"
#include "utils/ordered_object.h"
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// Backend JSON keeps member order (written key orders, answers in the order first given).
using Json = nlohmann::basic_json<OrderedObject>;

// Json::parse with the nesting limit: deeper text throws Json::parse_error like any bad text.
Json parseJson(std::string_view text);

inline std::string toStd(const QString &s)
{
    return s.toStdString();
}
inline QString toQ(const std::string &s)
{
    return QString::fromStdString(s);
}

// Reads a text member: absent or null gives std::nullopt; any other non-text type throws.
// A JSON value as text: a text as it stands, null as "null", anything else as its JSON text.
inline QString jsonTextForm(const Json &value)
{
    return value.is_string() ? toQ(value.get<std::string>()) : toQ(value.dump());
}

inline std::optional<QString> optString(const Json &obj, const char *key)
{
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return std::nullopt;
    return toQ(it->get<std::string>());
}

inline Json optToJson(const std::optional<QString> &v)
{
    return v ? Json(toStd(*v)) : Json(nullptr);
}
