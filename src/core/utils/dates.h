#pragma once
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

// A date-time with microsecond precision: QDateTime keeps milliseconds, `micro` the
// microseconds below them (0..999). A value read with a zone is held in UTC, one
// without a zone in local time. Comparisons are between instants.
struct DateTime
{
    QDateTime value;
    int micro = 0;

    DateTime() = default;
    DateTime(QDateTime v, int us = 0) : value(std::move(v)), micro(us) {}

    bool isUtc() const { return value.timeSpec() == Qt::UTC; }
    qint64 toMicrosSinceEpoch() const { return value.toMSecsSinceEpoch() * 1000 + micro; }

    friend bool operator==(const DateTime &a, const DateTime &b)
    {
        return a.toMicrosSinceEpoch() == b.toMicrosSinceEpoch();
    }
    friend std::strong_ordering operator<=>(const DateTime &a, const DateTime &b)
    {
        return a.toMicrosSinceEpoch() <=> b.toMicrosSinceEpoch();
    }
};

namespace Dates {

// Reads an ISO 8601 text: "YYYY-MM-DD", optionally followed by "T" or a space and
// "HH:MM[:SS[.fraction]]", optionally followed by "Z" or an offset (+HH, +HHMM, +HH:MM).
// Fraction digits beyond microseconds are dropped. No zone means local time. A text whose
// offset moves the instant out of years 1..9999 does not parse.
std::optional<DateTime> parse(QStringView text);

// "YYYY-MM-DD HH:MM:SS.mmm", then "uuu" when the microseconds are not zero, then "Z" when the
// value is in UTC. parse() reads it back to the same instant.
QString toText(const DateTime &value);

} // namespace Dates
