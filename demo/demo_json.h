#pragma once
#include "utils/json_depth.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

namespace demo {
using Json = nlohmann::ordered_json;

inline std::string s(const QString &v)
{
    return v.toStdString();
}
inline QString q(const std::string &v)
{
    return QString::fromStdString(v);
}

// Instants go out in UTC with a zone letter, e.g. 2026-12-14T09:30:00Z.
inline Json iso(const QDateTime &t)
{
    return t.isValid() ? Json(s(t.toUTC().toString("yyyy-MM-ddTHH:mm:ssZ"))) : Json(nullptr);
}

// Request text as JSON, discarded (is_discarded()) when it is not JSON or nests too deep.
inline Json parseRequestJson(const std::string &text)
{
    if (jsonNestingDepth(text) > kMaxJsonDepth)
        return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

// A failure a handler reports: it becomes the "error" envelope with this status.
struct ApiError
{
    int status;
    Json code;
    QString message;
    Json args = Json::object();
};
} // namespace demo
