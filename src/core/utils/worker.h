#pragma once
#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs `work` on a worker thread and resumes the caller, on its own thread, with the result.
// What `work` throws is rethrown to the caller as it was thrown. `work` must own what it reads.
// The result is moved to the caller, never copied (a future's result() would copy it, a whole
// decoded reply say, on the caller's thread).
template <typename F> QCoro::Task<std::invoke_result_t<F>> onWorker(F work)
{
    using T = std::invoke_result_t<F>;
    using Outcome = std::pair<std::optional<T>, std::exception_ptr>;
    auto outcome = std::make_shared<Outcome>();
    QFuture<void> future = QtConcurrent::run([work = std::move(work), outcome]() mutable {
        try {
            outcome->first.emplace(work());
        } catch (...) {
            outcome->second = std::current_exception();
        }
    });
    co_await future;
    if (outcome->second)
        std::rethrow_exception(outcome->second);
    co_return std::move(*outcome->first);
}
