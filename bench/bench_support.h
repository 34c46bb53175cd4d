#pragma once
#include <QFile>
// Timing and event helpers shared by the screen benchmarks.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <ctime>

// CPU time of the calling thread: the work done, whatever else the machine runs meanwhile.
inline double threadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The middle value of `values` (the upper one of the two middle values of an even count).
template <typename List> double median(List values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs events until `condition` holds, sleeping between them as the app's main loop does (a
// loop that polled would take a core from the workers and the renderer). A timer wakes it every
// millisecond, so conditions no event announces (a deadline, a worker's progress) are seen.
// Without a running exec() loop, processEvents() leaves deleteLater() requests alone; they are
// delivered here as the app's main loop would.
template <typename F> void spin(F condition)
{
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(1);
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs events for `ms`.
inline void pump(int ms)
{
    const QDeadlineTimer deadline(ms);
    spin([&] { return deadline.hasExpired(); });
}

// Asks `window` for a frame and runs events until it has been shown; false when `deadline`
// passes first.
inline bool nextFrameShown(QQuickWindow &window, const QDeadlineTimer &deadline)
{
    bool swapped = false;
    // The connection to the local ends with this function.
    const QMetaObject::Connection swaps =
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { swapped = true; });
    window.update();
    spin([&] { return swapped || deadline.hasExpired(); });
    QObject::disconnect(swaps);
    return swapped;
}

// The process's resident memory (VmRSS), in MiB.
inline double residentMiB()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}
