#include "utils/clock.h"

std::optional<QDateTime> &Clock::fixed()
{
    static std::optional<QDateTime> value;
    return value;
}

QDateTime Clock::now()
{
    return fixed() ? *fixed() : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &now)
{
    fixed() = now;
}

void Clock::reset()
{
    fixed().reset();
}
