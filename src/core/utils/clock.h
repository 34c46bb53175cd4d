#pragma once
#include <QDateTime>
#include <optional>

// The device clock. Tests fix "now" with setFixed and release it with reset.
class Clock
{
public:
    static QDateTime now();
    static void setFixed(const QDateTime &now);
    static void reset();

private:
    static std::optional<QDateTime> &fixed();
};
