/*
 * Turns contents of the kind "liveclass" into calendar events and writes events out as iCalendar
 * bytes. The steps meet in the event list: liveClassEvents builds it and write serialises it,
 * sending each property through foldLine and free text through escapeText first. Nothing is
 * remembered here between calls, so sequence numbers continue only if the caller keeps `written`
 * and passes it in again.
 */
#include "models/icalendar.h"
#include "utils/address_policy.h"
#include <QUrl>

namespace {
// The conversion comes before formatting because the trailing Z is a literal: 14:05:09 at UTC+2
// must come out as T120509Z.
QByteArray utcStamp(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// The value goes in raw, so free text must come through textLine instead.
QByteArray line(const char *name, const QByteArray &value)
{
    return ICalendar::foldLine(QByteArray(name) + ':' + value);
}

QByteArray textLine(const char *name, const QString &value)
{
    // Escaping comes before folding, so the added backslashes count toward the line length.
    return line(name, ICalendar::escapeText(value).toUtf8());
}

// The fields of a content are read as UTC, as the rows show them.
QDateTime asUtc(const DateTime &value)
{
    // Relabels the clock reading without converting it: 09:00 stays 09:00 UTC whatever zone the
    // value carries.
    return QDateTime(value.value.date(), value.value.time(), Qt::UTC);
}

QString joiningAddress(const ContentModel &content)
{
    // Checked first because at() throws on a missing key and get() on a value that is not a
    // string.
    if (!content.data.is_object() || !content.data.contains("joining_Url")
        || !content.data.at("joining_Url").is_string())
        return {};
    QUrl url(QString::fromStdString(content.data.at("joining_Url").get<std::string>()), QUrl::StrictMode);
    // An address failing either check gives an empty text, and write then leaves out the URL line.
    if (url.scheme().toLower() != QLatin1String("https") || !AddressPolicy::isSafeRemote(url))
        return {};
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString(QUrl::FullyEncoded);
}
} // namespace

QString ICalendar::escapeText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '\\' || c == ';' || c == ',') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\r') {
            escaped += QLatin1String("\\n");
            // CR LF counts as one line break, so its LF is skipped; a lone CR still gives a break
            // of its own.
            if (i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else if (c == '\n') {
            escaped += QLatin1String("\\n");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            continue; // other control characters are not allowed in a TEXT value
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QByteArray ICalendar::foldLine(const QByteArray &utf8)
{
    QByteArray folded;
    qsizetype lineStart = 0; // where the current output line begins in `folded`
    // Moves on by one whole UTF-8 character per round, so a fold can only fall between characters.
    for (qsizetype i = 0; i < utf8.size();) {
        qsizetype length = 1;
        const auto lead = static_cast<unsigned char>(utf8.at(i));
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // A sequence cut short at the end of the input takes just the bytes that are left.
        length = std::min(length, utf8.size() - i);
        // The CRLF is not counted in the 75. With 80 ASCII bytes the first line takes 75 and the
        // second holds the space and the last 5, 6 octets in all.
        if (folded.size() - lineStart + length > 75) {
            folded += "\r\n ";
            lineStart = folded.size() - 1; // the leading space counts toward the next line
        }
        folded += utf8.mid(i, length);
        i += length;
    }
    return folded + "\r\n";
}

QByteArray ICalendar::write(const QList<CalendarEvent> &events, const QDateTime &stamp)
{
    QByteArray out = line("BEGIN", "VCALENDAR") + line("PRODID", "-//Quillbrook//Quillbrook LMS//EN")
        + line("VERSION", "2.0") + line("CALSCALE", "GREGORIAN") + line("METHOD", "PUBLISH");
    for (const CalendarEvent &event : events) {
        out += line("BEGIN", "VEVENT");
        out += textLine("UID", event.uid);
        out += line("DTSTAMP", utcStamp(stamp));
        out += line("DTSTART", utcStamp(event.start));
        // iCalendar wants DTEND later than DTSTART, so an event with an equal or earlier end
        // carries its start alone.
        if (event.end > event.start)
            out += line("DTEND", utcStamp(event.end));
        out += line("SEQUENCE", QByteArray::number(event.sequence));
        out += textLine("SUMMARY", event.summary);
        // A URL is not a TEXT value, so it is not escaped; a backslash before a comma would change
        // the address.
        if (!event.url.isEmpty())
            out += line("URL", event.url.toUtf8());
        out += line("END", "VEVENT");
    }
    return out + line("END", "VCALENDAR");
}

QList<CalendarEvent> ICalendar::liveClassEvents(const QList<ContentModel> &contents, const QString &host, Json &written)
{
    if (!written.is_object())
        written = Json::object();
    QList<CalendarEvent> events;
    for (const ContentModel &content : contents) {
        // Skipped contents leave their earlier entry in `written` untouched.
        if (content.kind() != QLatin1String("liveclass") || !content.id || !content.availableFrom
            || !content.availableTo)
            continue;
        CalendarEvent event;
        // The host is lower-cased so that its spelling cannot change the UID, which is also the
        // key into `written`.
        event.uid = *content.id + '@' + host.toLower();
        event.start = asUtc(*content.availableFrom);
        event.end = asUtc(*content.availableTo);
        event.summary = content.title.value_or(QString());
        event.url = joiningAddress(content);

        const std::string key = event.uid.toStdString();
        const std::string start = utcStamp(event.start).toStdString();
        const std::string end = utcStamp(event.end).toStdString();
        const Json before = written.value(key, Json::object());
        if (before.is_object() && before.contains("sequence") && before.at("sequence").is_number_integer()) {
            const qint64 sequence = before.at("sequence").get<qint64>();
            // Times are compared as stamps, to the second. A stored sequence of 2 becomes 3 when
            // the start or end differs and stays 2 otherwise; a UID without a stored sequence
            // starts at 0.
            const bool moved =
                before.value("start", std::string()) != start || before.value("end", std::string()) != end;
            event.sequence = moved ? sequence + 1 : sequence;
        }
        written[key] = {{"start", start}, {"end", end}, {"sequence", event.sequence}};
        events.append(event);
    }
    return events;
}
