#pragma once
#include "utils/ticker.h"
#include <QList>
#include <QPointer>

// Time for the app's countdowns that a test moves by hand: while one lives, every ticker the
// app makes is one of these, and advance() runs their ticks at once.
class ManualClock
{
public:
    ManualClock()
    {
        Ticker::setFactoryForTests([this](QObject *parent) {
            auto *ticker = new Manual(parent);
            m_tickers << ticker;
            return ticker;
        });
    }
    ~ManualClock() { Ticker::setFactoryForTests(nullptr); }
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    // Lets `ms` pass in 100 ms steps; each running ticker ticks as its interval comes round.
    void advance(int ms)
    {
        for (int passed = 0; passed < ms; passed += kStepMs) {
            const QList<QPointer<Manual>> tickers = m_tickers;
            for (const QPointer<Manual> &ticker : tickers)
                if (ticker)
                    ticker->pass(kStepMs);
        }
    }

private:
    static constexpr int kStepMs = 100;

    class Manual : public Ticker
    {
    public:
        using Ticker::Ticker;
        void start(int intervalMs) override
        {
            m_interval = intervalMs;
            m_elapsed = 0;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }
        void pass(int ms)
        {
            if (!m_active)
                return;
            m_elapsed += ms;
            while (m_active && m_elapsed >= m_interval) {
                m_elapsed -= m_interval;
                emit tick();
            }
        }

    private:
        int m_interval = 100;
        int m_elapsed = 0;
        bool m_active = false;
    };

    QList<QPointer<Manual>> m_tickers;
};
