/*
 * Supplies countdown tickers: a QTimer wrapped as a Ticker, or whatever the installed test factory
 * makes.
 */
#include "utils/ticker.h"
#include <QTimer>

namespace {

class TimerTicker : public Ticker
{
public:
    explicit TimerTicker(QObject *parent) : Ticker(parent)
    {
        // Qt's default coarse timer may be off by 5% of the interval.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Ticker::tick);
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// Returned by reference so that the setter can replace the stored factory.
Ticker::Factory &testFactory()
{
    static Ticker::Factory factory;
    return factory;
}

} // namespace

Ticker *Ticker::create(QObject *parent)
{
    if (testFactory())
        return testFactory()(parent);
    return new TimerTicker(parent);
}

void Ticker::setFactoryForTests(Factory factory)
{
    testFactory() = std::move(factory);
}
