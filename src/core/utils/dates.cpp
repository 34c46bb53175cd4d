/*
 * Converts between date texts and DateTime values with microsecond precision. Parsing moves a
 * cursor strictly from left to right through date, time, fraction and zone, and gives nothing at
 * the first part that does not fit. A text with a zone becomes UTC, one without stays local, and
 * writing marks only UTC values with "Z".
 */
#include "utils/dates.h"
#include <QTimeZone>

namespace {

// A cursor over the text that reads fixed-width decimal fields.
struct Reader
{
    QStringView text;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    // Gives a null character at the end of the text, so take() fails there without a separate
    // check.
    QChar peek() const { return atEnd() ? QChar() : text[pos]; }
    bool digit() const { return !atEnd() && text[pos] >= u'0' && text[pos] <= u'9'; }
    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++pos;
        return true;
    }
    // Needs exactly `width` digits. On failure the cursor may already have moved, so the caller
    // has to give up and not try another reading.
    bool number(int width, int &out)
    {
        out = 0;
        for (int i = 0; i < width; ++i) {
            if (!digit())
                return false;
            out = out * 10 + (text[pos++].unicode() - u'0');
        }
        return true;
    }
};

QString pad(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

} // namespace

namespace Dates {

std::optional<DateTime> parse(QStringView text)
{
    Reader r{text.trimmed()};
    int year = 0, month = 0, day = 0;
    if (!r.number(4, year) || !r.take(u'-') || !r.number(2, month) || !r.take(u'-') || !r.number(2, day))
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;

    // A text with only a date keeps these zeros and means local midnight.
    int hour = 0, minute = 0, second = 0, micros = 0;
    if (!r.atEnd()) {
        if (!r.take(u'T') && !r.take(u't') && !r.take(u' '))
            return std::nullopt;
        if (!r.number(2, hour) || !r.take(u':') || !r.number(2, minute))
            return std::nullopt;
        if (r.take(u':')) {
            if (!r.number(2, second))
                return std::nullopt;
            if (r.take(u'.') || r.take(u',')) {
                if (!r.digit())
                    return std::nullopt;
                int place = 0;
                // Digits after the sixth are read but dropped: ".1234567" gives 123456
                // microseconds.
                for (; r.digit(); ++place) {
                    const int d = r.text[r.pos++].unicode() - u'0';
                    if (place < 6)
                        micros = micros * 10 + d;
                }
                for (; place < 6; ++place) // ".5" is 500000 us
                    micros *= 10;
            }
        }
    }
    // QTime holds whole milliseconds, so 123456 microseconds are split into 123 ms here and a
    // remainder of 456 kept in DateTime. An hour of 24 or a second of 60 is invalid and gives
    // nothing.
    const QTime time(hour, minute, second, micros / 1000);
    if (!time.isValid())
        return std::nullopt;

    if (r.atEnd())
        return DateTime(QDateTime(date, time, Qt::LocalTime), micros % 1000);

    int offsetSeconds = 0;
    if (!r.take(u'Z') && !r.take(u'z')) {
        const QChar sign = r.peek();
        if (sign != u'+' && sign != u'-')
            return std::nullopt;
        ++r.pos;
        int oh = 0, om = 0;
        if (!r.number(2, oh))
            return std::nullopt;
        // Minutes are optional and so is their colon: "+05", "+0530" and "+05:30" are all
        // accepted.
        if (!r.atEnd()) {
            r.take(u':');
            if (!r.number(2, om))
                return std::nullopt;
        }
        if (oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (sign == u'-' ? -1 : 1);
    }
    if (!r.atEnd())
        return std::nullopt;
    // The offset is subtracted to reach UTC: 10:00 at "+02:00" is 08:00Z, and 10:00 at "-02:00" is
    // 12:00Z.
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
    // An offset can carry the instant out of years 1..9999, which toText cannot write as
    // "YYYY" (Qt counts the year before 1 as -1): such a text is no date we can hand back.
    if (const int utcYear = utc.date().year(); utcYear < 1 || utcYear > 9999)
        return std::nullopt;
    return DateTime(utc, micros % 1000);
}

QString toText(const DateTime &value)
{
    const QDate d = value.value.date();
    const QTime t = value.value.time();
    QString text = pad(d.year(), 4) + u'-' + pad(d.month(), 2) + u'-' + pad(d.day(), 2) + u' ' + pad(t.hour(), 2) + u':'
        + pad(t.minute(), 2) + u':' + pad(t.second(), 2) + u'.' + pad(t.msec(), 3);
    // The fraction has three digits, or six when there are microseconds left over: 123 ms and 456
    // give ".123456". parse() reads both forms back.
    if (value.micro != 0)
        text += pad(value.micro, 3);
    if (value.isUtc())
        text += u'Z';
    return text;
}

} // namespace Dates
