#pragma once
#include "utils/json_depth.h"
#include "utils/ordered_object.h"
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// Backend JSON keeps member order (written key orders, answers in the order first given).
using Json = nlohmann::basic_json<OrderedObject>;

// Json::parse with the nesting limit: deeper text throws Json::parse_error like any bad text.
Json parseJson(std::string_view text);

// The bytes of room the fast record readers (models/course_records_reader.h) look at behind a
// text's end: text read for them is read into a buffer that has it, so it needs no copy.
constexpr qsizetype kJsonReadPadding = 64;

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

// While one is alive on a thread, the short texts optString reads there share one copy per
// distinct text: a long list of records repeats its statuses, kinds and dates thousands of
// times. Scopes nest; the outermost one holds the texts.
class SharedTexts
{
public:
    SharedTexts() : m_active(current() == nullptr)
    {
        if (m_active)
            current() = this;
    }
    ~SharedTexts()
    {
        if (m_active)
            current() = nullptr;
    }
    SharedTexts(const SharedTexts &) = delete;
    SharedTexts &operator=(const SharedTexts &) = delete;

    static QString share(QString text)
    {
        SharedTexts *scope = current();
        if (!scope || text.size() > kLongest)
            return text;
        const auto it = scope->m_texts.constFind(text);
        if (it != scope->m_texts.constEnd())
            return *it;
        scope->m_texts.insert(text);
        return text;
    }

private:
    static constexpr qsizetype kLongest = 40;
    static SharedTexts *&current()
    {
        thread_local SharedTexts *scope = nullptr;
        return scope;
    }
    bool m_active;
    QSet<QString> m_texts;
};

inline std::optional<QString> optString(const Json &obj, const char *key)
{
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return std::nullopt;
    return SharedTexts::share(toQ(it->get<std::string>()));
}

inline Json optToJson(const std::optional<QString> &v)
{
    return v ? Json(toStd(*v)) : Json(nullptr);
}
