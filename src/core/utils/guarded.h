#pragma once
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// The objects the code running now works for: a screen controller, a content row, a store. A
// request sent while they are set belongs to them and is aborted when any of them is destroyed
// (APIHelper asks for them as it starts a request). `guarded` sets them for the call it makes and
// for the code it resumes; a Scope sets them for synchronous code only, never across a co_await.
class WorkOwners
{
public:
    using List = QList<QPointer<QObject>>;

    static const List &current();
    static bool anyGone(const List &owners);

    class Scope
    {
    public:
        explicit Scope(List owners);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        List m_previous;
    };
};

// Thrown into a coroutine whose owner lives while the work it awaited was abandoned by another.
class WorkAbandoned : public std::exception
{
public:
    const char *what() const noexcept override { return "Work abandoned"; }
};

namespace GuardedDetail {

// One co_await guarded(...): the coroutine waiting (the continuation) and the task it waits for,
// which a helper coroutine (the watcher) awaits on its behalf.
struct State : std::enable_shared_from_this<State>
{
    virtual ~State() = default;

    QPointer<QObject> owner;
    bool resumeAlways = false; // resumes whether or not an owner is left
    WorkOwners::List owners;
    // The guard whose call started the waiting coroutine: its watcher holds that coroutine's task.
    std::weak_ptr<State> parent;
    std::coroutine_handle<> continuation;
    bool (*freeFrame)(std::coroutine_handle<>) = nullptr;
    std::coroutine_handle<> watcher;
    void *awaitedFrame = nullptr; // the frame of the task the watcher awaits
    std::exception_ptr error;

    // The awaited task has ended: resume the continuation while its owner lives.
    void finish();
    // The continuation is never resumed. Freed now when nobody holds its task (started and let
    // go); when the watcher of the guard that started it holds it, that guard is told.
    void abandon();
    // The task this guard's watcher awaits was abandoned: it will never end.
    void childAbandoned(void *frame);
};

// The guard in effect while a guarded call runs or a guarded coroutine is resumed.
std::shared_ptr<State> currentGuard();
class GuardScope
{
public:
    GuardScope(std::shared_ptr<State> guard, WorkOwners::List owners);
    ~GuardScope();
    GuardScope(const GuardScope &) = delete;
    GuardScope &operator=(const GuardScope &) = delete;

private:
    std::shared_ptr<State> m_previous;
    WorkOwners::Scope m_owners;
};

template <typename T> struct Awaited;
template <typename T> struct Awaited<QCoro::Task<T>>
{
    using type = T;
};

template <typename T> struct TypedState : State
{
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
};

// Hands the running coroutine's handle to `into` without suspending.
struct OwnHandle
{
    std::coroutine_handle<> *into = nullptr;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> self) noexcept
    {
        *into = self;
        return false;
    }
    void await_resume() const noexcept {}
};
inline OwnHandle ownHandle(std::coroutine_handle<> *into)
{
    OwnHandle awaitable;
    awaitable.into = into;
    return awaitable;
}

template <typename T> void *frameOf(const QCoro::Task<T> &task)
{
    // A task is its coroutine's handle and nothing else.
    static_assert(sizeof(QCoro::Task<T>) == sizeof(void *));
    void *frame = nullptr;
    std::memcpy(&frame, static_cast<const void *>(&task), sizeof frame);
    return frame;
}

template <typename T> QCoro::Task<void> watch(QCoro::Task<T> task, std::shared_ptr<TypedState<T>> state)
{
    co_await ownHandle(&state->watcher);
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            state->value.emplace(co_await std::move(task));
    } catch (...) {
        state->error = std::current_exception();
    }
    state->watcher = {};
    state->finish();
}

template <typename Promise> bool freeIfUnheld(std::coroutine_handle<> handle)
{
    auto typed = std::coroutine_handle<Promise>::from_address(handle.address());
    if (!typed.promise().setDestroyHandle())
        return false;
    typed.destroy();
    return true;
}

template <typename T> class Awaiter
{
public:
    Awaiter(QCoro::Task<T> task, std::shared_ptr<TypedState<T>> state)
        : m_task(std::move(task)), m_state(std::move(state))
    {}

    bool await_ready() const noexcept { return m_task.isReady(); }

    template <typename Promise> void await_suspend(std::coroutine_handle<Promise> awaiting)
    {
        m_state->continuation = awaiting;
        m_state->freeFrame = &freeIfUnheld<Promise>;
        m_state->awaitedFrame = frameOf(m_task);
        watch(std::move(m_task), m_state);
    }

    T await_resume()
    {
        if (!m_state->continuation) { // finished without waiting
            auto awaiter = std::as_const(m_task).operator co_await();
            return awaiter.await_resume();
        }
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_state->value);
    }

private:
    QCoro::Task<T> m_task;
    std::shared_ptr<TypedState<T>> m_state;
};

} // namespace GuardedDetail

// Runs `call` on behalf of nobody: what it sends is not aborted with the screen that started it
// (a write the student asked for that must reach the backend).
template <typename Call> auto detached(Call &&call)
{
    static_assert(std::is_trivially_destructible_v<std::remove_cvref_t<Call>>,
                  "capture by reference or raw pointer only");
    GuardedDetail::GuardScope scope(nullptr, WorkOwners::List());
    return std::forward<Call>(call)();
}

namespace GuardedDetail {
template <typename Call> auto awaitOnBehalf(QObject *owner, bool resumeAlways, Call &&call)
{
    // The call lives in the co_await expression, where GCC 12 destroys temporaries twice.
    static_assert(std::is_trivially_destructible_v<std::remove_cvref_t<Call>>,
                  "capture by reference or raw pointer only");
    using T = typename Awaited<std::invoke_result_t<Call>>::type;
    auto state = std::make_shared<TypedState<T>>();
    state->owner = owner;
    state->resumeAlways = resumeAlways;
    state->owners = WorkOwners::current();
    if (owner && !state->owners.contains(owner))
        state->owners.append(QPointer<QObject>(owner));
    state->parent = currentGuard();
    GuardScope scope(state, state->owners);
    return Awaiter<T>(std::forward<Call>(call)(), std::move(state));
}
} // namespace GuardedDetail

// co_await guarded(this, [&] { return store->load(id); }) makes the call on behalf of `owner` (the
// requests it sends belong to it) and resumes after it only while `owner` lives: once the owner
// is destroyed its requests are aborted and the code after the co_await never runs. The call is
// made at once, so reference captures are safe. `owner` is the object the continuation touches.
template <typename Call> auto guarded(QObject *owner, Call &&call)
{
    return GuardedDetail::awaitOnBehalf(owner, false, std::forward<Call>(call));
}

// co_await keepingOwners([&] { return service(); }) for work that answers its caller whatever
// becomes of its own object (a store's operation checks that itself): it always resumes, and the
// code after it still works for the owners it started for, so its next request belongs to the
// same screen.
template <typename Call> auto keepingOwners(Call &&call)
{
    return GuardedDetail::awaitOnBehalf(nullptr, true, std::forward<Call>(call));
}
