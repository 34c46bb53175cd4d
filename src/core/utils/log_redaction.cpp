/*
 * Masks headers, JSON replies, addresses and free text. A reply is walked recursively, and the
 * normalized name of a member decides: private names come first, then, for texts and numbers, the
 * harmless ones, and a name on no list is masked. Texts that hold JSON are parsed and walked the
 * same way, while addresses in replies and free text go through url(). The functions return new
 * values and leave their input as it was.
 */
#include "utils/log_redaction.h"
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace LogRedaction {
namespace {

const QStringList kHarmlessHeaders{"Content-Type", "Platform",    "Referer",   "PackageName",
                                   "Version",      "BuildNumber", "User-Agent"};

// Member names are compared in lower case without separators: "first_name" is "firstname".
QString normalized(const std::string &key)
{
    QString name;
    name.reserve(qsizetype(key.size()));
    for (const QChar c : QString::fromStdString(key))
        if (c != u'_' && c != u'-' && c != u'.' && c != u' ')
            name += c.toLower();
    return name;
}

// Names that hold personal data, secrets or what lets someone else join a meeting.
bool namesPrivateData(const QString &name)
{
    // Matched anywhere in a name, so "name" covers "firstname" and "filename" alike.
    static const QStringList parts{"token",  "password", "passwd", "pwd",       "secret",          "apikey",
                                   "appkey", "otp",      "mail",   "phone",     "mobile",          "whatsapp",
                                   "name",   "address",  "birth",  "dob",       "gender",          "picture",
                                   "avatar", "photo",    "image",  "signature", "meeting",         "join",
                                   "city",   "zip",      "postal", "pincode",   "verificationcode"};
    // Matched as whole names only: as a part, "ip" would also match "description".
    static const QStringList whole{"ip", "tk", "pin"};
    if (whole.contains(name))
        return true;
    for (const QString &part : parts)
        if (name.contains(part))
            return true;
    return false;
}

bool namesAddress(const QString &name)
{
    return name.contains(u"url") || name.contains(u"link") || name.endsWith(u"path");
}

// Members whose texts and numbers say what happened without saying who.
bool namesHarmlessValue(const QString &name)
{
    static const QStringList whole{
        "id",    "type",    "status",    "title",    "method",   "platform",
        "role",  "message", "errorcode", "duration", "sequence", "rating",
        "count", "total",   "page",      "version",  "played",   "currentplaybacktimeinseconds"};
    // Only the end of the name counts: "createdat" passes through "at", "userid" through "id".
    static const QStringList endings{"id",    "ids",     "type",  "status",    "title",    "date",    "at",
                                     "count", "version", "color", "frequency", "duration", "enabled", "min"};
    if (whole.contains(name))
        return true;
    for (const QString &ending : endings)
        if (name.endsWith(ending))
            return true;
    return false;
}

// A text that is itself a JSON object or array (the backend writes some members that way).
std::optional<Json> embeddedJson(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || (text[first] != '{' && text[first] != '['))
        return std::nullopt;
    try {
        // A text such as "[draft]" only looks like JSON: when parsing throws, the caller judges it
        // as plain text.
        return parseJson(text);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

Json redacted(const Json &value, const QString &name)
{
    if (value.is_null())
        return value;
    // Tested before the type, so an object or array under a private name becomes a single mask. It
    // also wins over the harmless endings: "meetingid" ends in "id" but is masked.
    if (namesPrivateData(name))
        return kMask;
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = redacted(it.value(), normalized(it.key()));
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        // Elements are judged by the array's name: [3, 4] under "ids" stays, under "scores" it
        // becomes two masks.
        for (const auto &element : value)
            out.push_back(redacted(element, name));
        return out;
    }
    if (value.is_boolean())
        return value;
    if (value.is_string()) {
        const std::string &text = value.get_ref<const std::string &>();
        // Comes before the harmless names, so JSON text under "message" is still masked member by
        // member; dump() makes it a text again.
        if (const auto inner = embeddedJson(text))
            return redacted(*inner, name).dump();
        // Addresses keep scheme, host and path; other texts under such a name are judged as any.
        if (namesAddress(name)) {
            const QUrl address(QString::fromStdString(text));
            // A relative "/a/b" under "fileurl" has no scheme or host, so it falls through to the
            // last test and is masked.
            if (!address.scheme().isEmpty() && !address.host().isEmpty())
                return url(address.toString()).toStdString();
        }
    }
    return namesHarmlessValue(name) ? value : Json(kMask);
}

} // namespace

QMap<QString, QString> headers(const QMap<QString, QString> &headers)
{
    QMap<QString, QString> shown = headers;
    for (auto it = shown.begin(); it != shown.end(); ++it)
        if (!kHarmlessHeaders.contains(it.key(), Qt::CaseInsensitive))
            it.value() = kMask;
    return shown;
}

Json reply(const Json &value)
{
    // The empty name is on no list, so a bare text or number at the top is masked.
    return redacted(value, QString());
}

QString url(const QString &address)
{
    QUrl url(address);
    if (!url.isValid())
        return kMask;
    url.setUserInfo(QString());
    url.setFragment(QString());
    if (url.hasQuery()) {
        QUrlQuery query(url);
        // Names stay encoded so that an encoded "&" in one is not taken for a separator when the
        // query is rebuilt. Empty values stay empty: "a=&b=1" becomes "a=&b=********".
        auto items = query.queryItems(QUrl::FullyEncoded);
        for (auto &item : items)
            if (!item.second.isEmpty())
                item.second = kMask;
        query.setQueryItems(items);
        url.setQuery(query);
    }
    return url.toString();
}

QString text(const QString &line)
{
    // An address ends at a blank, a quote, a comma or closing punctuation.
    static const QRegularExpression address(
        QStringLiteral("[A-Za-z][A-Za-z0-9+.\\-]*://[^\\s\"'<>,]*[^\\s\"'<>,.;:!?)]"));
    static const QRegularExpression email(QStringLiteral("[A-Za-z0-9._%+\\-]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)+"));
    if (!line.contains(u"://") && !line.contains(u'@'))
        return line;
    QString out;
    // Counts in `line`, not in `out`, since url() can change the length of an address.
    qsizetype from = 0;
    for (auto it = address.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(line).mid(from, match.capturedStart() - from);
        out += url(match.captured());
        from = match.capturedEnd();
    }
    out += QStringView(line).mid(from);
    // Runs after url() has dropped the user-info, which together with the host would match as an
    // e-mail address and hide the host too.
    out.replace(email, kMask);
    return out;
}

} // namespace LogRedaction
