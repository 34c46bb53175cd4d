#pragma once
#include <QDateTime>
#include <optional>

// The device clock. Tests fix "now" with setFixed and release it with reset.
class Clock
{
public:
    static QDateTime now();
    // The same instant in UTC. Cheaper than now() when only instants are compared: reading the
    // local time consults the time-zone database on every call.
    static QDateTime nowUtc();
    static void setFixed(const QDateTime &now);
    static void reset();

private:
    static std::optional<QDateTime> &fixed();
};
