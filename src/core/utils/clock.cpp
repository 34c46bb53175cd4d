/*
 * Gives the current time, or one fixed moment shared by both readers for as long as it is set.
 */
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

QDateTime Clock::nowUtc()
{
    return fixed() ? fixed()->toUTC() : QDateTime::currentDateTimeUtc();
}

void Clock::setFixed(const QDateTime &now)
{
    fixed() = now;
}

void Clock::reset()
{
    fixed().reset();
}
