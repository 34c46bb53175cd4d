#pragma once
#include "models/content_model.h"
#include "utils/json.h"
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One event of a calendar file.
struct CalendarEvent
{
    QString uid;
    QDateTime start;
    QDateTime end; // written only when after `start`
    QString summary;
    QString url; // empty: none
    qint64 sequence = 0;
};

// An iCalendar (RFC 5545) file for publishing: escaped text values, lines folded at 75 octets
// without splitting a UTF-8 character, CRLF line ends, every time in UTC.
namespace ICalendar {

QByteArray write(const QList<CalendarEvent> &events, const QDateTime &stamp);

// A TEXT value: backslash, semicolon and comma escaped, line breaks as "\n".
QString escapeText(const QString &text);
// One content line, folded, with its CRLF.
QByteArray foldLine(const QByteArray &utf8);

// The events of the live classes among `contents` that have a time window. Each UID is the
// content id at `host`; `written` maps a UID to the start, end and sequence last written for it
// and is updated: an event keeps its sequence while its times stay and gets the next one when
// they change. The joining address goes in only as https, without query or fragment.
QList<CalendarEvent> liveClassEvents(const QList<ContentModel> &contents, const QString &host, Json &written);

} // namespace ICalendar
