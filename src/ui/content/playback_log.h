#pragma once
#include <QCoroTask>
#include <QObject>
#include <QPointer>

// Playback logs go out one at a time. A log that falls due while one is under way is sent when
// that one is back, and several due meanwhile make one: each log is built when it is sent, so
// the last one carries the played ranges as they stand.
class PlaybackLogSlot
{
public:
    // Sends a log through `send` (a callable that builds and sends one log when called) unless
    // one is under way; then it only marks one as due and yields false. `owner` holds this slot.
    template <typename Send> QCoro::Task<bool> sendOrDefer(QObject *owner, Send send)
    {
        if (m_inFlight) {
            m_due = true;
            co_return false;
        }
        QPointer<QObject> alive = owner;
        m_inFlight = true;
        bool ok = false;
        do {
            m_due = false;
            ok = co_await send();
            if (!alive)
                co_return ok; // the slot went with its owner
        } while (m_due);
        m_inFlight = false;
        co_return ok;
    }

private:
    bool m_inFlight = false;
    bool m_due = false;
};
