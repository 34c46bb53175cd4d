#include "utils/guarded.h"

namespace {
WorkOwners::List g_owners;
std::shared_ptr<GuardedDetail::State> g_guard;
} // namespace

const WorkOwners::List &WorkOwners::current()
{
    return g_owners;
}

bool WorkOwners::anyGone(const List &owners)
{
    for (const QPointer<QObject> &owner : owners)
        if (!owner)
            return true;
    return false;
}

WorkOwners::Scope::Scope(List owners) : m_previous(std::exchange(g_owners, std::move(owners)))
{}

WorkOwners::Scope::~Scope()
{
    g_owners = std::move(m_previous);
}

namespace GuardedDetail {

std::shared_ptr<State> currentGuard()
{
    return g_guard;
}

GuardScope::GuardScope(std::shared_ptr<State> guard, WorkOwners::List owners)
    : m_previous(std::exchange(g_guard, std::move(guard))), m_owners(std::move(owners))
{}

GuardScope::~GuardScope()
{
    g_guard = std::move(m_previous);
}

void State::finish()
{
    if (!owner && !resumeAlways) {
        abandon();
        return;
    }
    GuardScope scope(parent.lock(), owners);
    continuation.resume();
}

void State::abandon()
{
    void *frame = continuation.address();
    if (freeFrame(continuation))
        return;
    if (const std::shared_ptr<State> holder = parent.lock())
        holder->childAbandoned(frame);
}

void State::childAbandoned(void *frame)
{
    // Held by something other than this guard's watcher: it stays as it is.
    if (frame != awaitedFrame || !watcher)
        return;
    const std::shared_ptr<State> self = shared_from_this();
    // The watcher waits for a task that will never end: it goes, and the task it holds with it.
    std::exchange(watcher, {}).destroy();
    if (!owner && !resumeAlways) {
        abandon();
        return;
    }
    error = std::make_exception_ptr(WorkAbandoned());
    GuardScope scope(parent.lock(), owners);
    continuation.resume();
}

} // namespace GuardedDetail
