#pragma once
// Readers and writers of record members shared by the models. Every reader gives
// std::nullopt for a missing or null key and throws for a value of another JSON type.
#include "utils/dates.h"
#include "utils/json.h"
#include <QList>
#include <stdexcept>

namespace JsonFields {

inline const Json *find(const Json &obj, const char *key)
{
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}

inline std::optional<bool> optBool(const Json &obj, const char *key)
{
    const Json *v = find(obj, key);
    return v ? std::optional<bool>(v->get<bool>()) : std::nullopt;
}

inline std::optional<int> optInt(const Json &obj, const char *key)
{
    const Json *v = find(obj, key);
    return v ? std::optional<int>(v->get<int>()) : std::nullopt;
}

// Any JSON value, kept as is (null when missing).
inline Json any(const Json &obj, const char *key)
{
    const Json *v = find(obj, key);
    return v ? *v : Json();
}

inline DateTime parseDate(const QString &text, const char *key)
{
    if (auto date = Dates::parse(text))
        return *date;
    throw std::invalid_argument(std::string(key) + " is not a date: " + text.toStdString());
}

// A string member holding an ISO 8601 date-time.
inline std::optional<DateTime> optDate(const Json &obj, const char *key)
{
    const std::optional<QString> text = optString(obj, key);
    return text ? std::optional<DateTime>(parseDate(*text, key)) : std::nullopt;
}

// A member of any type whose text form holds an ISO 8601 date-time.
inline std::optional<DateTime> optDateOfAny(const Json &obj, const char *key)
{
    const Json *v = find(obj, key);
    if (!v)
        return std::nullopt;
    return parseDate(toQ(v->is_string() ? v->get<std::string>() : v->dump()), key);
}

inline Json dateToJson(const std::optional<DateTime> &date)
{
    return date ? Json(toStd(Dates::toText(*date))) : Json(nullptr);
}

inline Json boolToJson(const std::optional<bool> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

// An array of objects read element by element; missing or null gives no list.
template <typename T> std::optional<QList<T>> optList(const Json &obj, const char *key)
{
    const Json *v = find(obj, key);
    if (!v)
        return std::nullopt;
    if (!v->is_array())
        throw std::invalid_argument(std::string(key) + " is not an array");
    SharedTexts shared;
    QList<T> list;
    list.reserve(qsizetype(v->size()));
    for (const Json &element : *v) {
        if (!element.is_object())
            throw std::invalid_argument(std::string(key) + " holds a non-object");
        list.append(T::fromJson(element));
    }
    return list;
}

} // namespace JsonFields

namespace JsonFields {

// The "payload" member of a reply envelope, or nullptr when the reply is absent, is not an
// object, or has no (or a null) "payload".
inline const Json *payload(const std::optional<Json> &reply)
{
    return reply && reply->is_object() ? find(*reply, "payload") : nullptr;
}

// A member read "as text": a text as is, a missing or null member as "", anything else as
// its JSON text.
inline QString textOf(const Json &obj, const char *key)
{
    const Json *v = obj.is_object() ? find(obj, key) : nullptr;
    if (!v)
        return QString("");
    return toQ(v->is_string() ? v->get<std::string>() : v->dump());
}

} // namespace JsonFields
