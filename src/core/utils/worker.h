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
template <typename F> QCoro::Task<std::invoke_result_t<F>> onWorker(F work)
{
    using T = std::invoke_result_t<F>;
    using Outcome = std::pair<std::optional<T>, std::exception_ptr>;
    QFuture<Outcome> future = QtConcurrent::run([work = std::move(work)]() mutable {
        try {
            return Outcome(std::optional<T>(work()), nullptr);
        } catch (...) {
            return Outcome(std::nullopt, std::current_exception());
        }
    });
    Outcome outcome = co_await future;
    if (outcome.second)
        std::rethrow_exception(outcome.second);
    co_return std::move(*outcome.first);
}
