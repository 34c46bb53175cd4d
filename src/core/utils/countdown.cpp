/*
 * Drives a countdown from a ticker, taking one step off the remaining time at each tick and
 * signalling every change.
 */
#include "utils/countdown.h"
#include <algorithm>
#include <cmath>

Countdown::Countdown(int durationMs, bool repeats, QObject *parent, int stepMs)
    : QObject(parent),
      m_ticker(Ticker::create(this)),
      m_durationMs(durationMs),
      m_stepMs(stepMs),
      m_repeats(repeats),
      m_remainingMs(durationMs)
{
    connect(m_ticker, &Ticker::tick, this, &Countdown::step);
}

void Countdown::start()
{
    m_remainingMs = m_durationMs;
    m_ticker->start(m_stepMs);
    emit remainingChanged();
}

void Countdown::stop()
{
    m_ticker->stop();
}

void Countdown::step()
{
    m_remainingMs -= m_stepMs;
    // The last step may overshoot: 250 ms in steps of 100 goes 150, 50, -50 and ends on the third
    // tick. The excess is dropped, and a repeating countdown restarts from the full 250.
    if (m_remainingMs > 0) {
        emit remainingChanged();
        return;
    }
    if (m_repeats) {
        m_remainingMs = m_durationMs;
    } else {
        m_remainingMs = 0;
        m_ticker->stop();
    }
    emit remainingChanged();
    emit reachedZero();
}

QString Countdown::text(int remainingMs)
{
    // Rounds to the nearest second: 1500 ms shows "00 : 02", and 400 ms already shows "00 : 00".
    const int seconds = int(std::lround(std::max(0, remainingMs) / 1000.0));
    return QStringLiteral("%1 : %2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
