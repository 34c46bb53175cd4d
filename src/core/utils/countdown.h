#pragma once
#include "utils/ticker.h"
#include <QObject>
#include <QString>

// Counts down from a whole duration in fixed steps. A repeating countdown starts again from the
// top when it reaches zero; a single one stops there. Either announces reaching zero.
class Countdown : public QObject
{
    Q_OBJECT
public:
    Countdown(int durationMs, bool repeats, QObject *parent = nullptr, int stepMs = 100);

    // From the top, whether running or not.
    void start();
    void stop();
    bool isRunning() const { return m_ticker->isActive(); }
    int remainingMs() const { return m_remainingMs; }
    // The remaining time rounded to whole seconds, "MM : SS".
    QString text() const { return text(m_remainingMs); }
    static QString text(int remainingMs);

signals:
    void remainingChanged();
    void reachedZero();

private:
    void step();

    Ticker *m_ticker;
    int m_durationMs;
    int m_stepMs;
    bool m_repeats;
    int m_remainingMs;
};
