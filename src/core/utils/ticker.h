#pragma once
#include <QObject>
#include <functional>

// The steps of a countdown. The app's ticker is a Qt timer; tests install one they advance by
// hand, so that minutes of countdown pass at once.
class Ticker : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<Ticker *(QObject *parent)>;

    // A new ticker owned by `parent`: the test's, when one is installed, else a timer.
    static Ticker *create(QObject *parent);
    // nullptr puts the timers back.
    static void setFactoryForTests(Factory factory);

    using QObject::QObject;
    // Ticks every `intervalMs` until stopped; starting again begins a new interval.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void tick();
};
