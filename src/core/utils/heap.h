#pragma once
#include <QFuture>
#include <QTimer>
#include <QtConcurrent>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Hands freed heap back to the system. glibc keeps what was freed, on whichever thread, for
// later use: after a long reply has been decoded, that is several times the reply's size.
inline void releaseFreedHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Makes freed large blocks (a long reply, the text decoded from it) go back to the system at
// once. Left alone, glibc raises its thresholds after the first such block is freed and from
// then on keeps megabytes of freed reply buffers in its heaps for the rest of the run.
inline void returnLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    constexpr int kLargeBlock = 128 * 1024; // glibc's own starting value
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kLargeBlock);
#endif
}

// releaseFreedHeap on a worker, once `idleMs` have passed without another call (call it from
// the UI thread): a reload soon after reuses the freed memory instead of faulting it in again.
inline void releaseFreedHeapWhenIdle(int idleMs = 5000)
{
    static QTimer *const timer = [] {
        auto *t = new QTimer;
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, [] {
            QFuture<void> release = QtConcurrent::run(releaseFreedHeap);
            Q_UNUSED(release);
        });
        return t;
    }();
    timer->start(idleMs);
}
