#pragma once
#include "exceptions/connection_failed_exception.h"
#include "exceptions/generic_message_exception.h"
#include "exceptions/request_abandoned_exception.h"
#include "utils/Logger.h"
#include <QCoroTask>
#include <exception>

// What a service operation does with a failure once it is logged under the operation's label.
enum class OnFailure {
    Rethrow,                 // throws it on
    RethrowRefusalsUnlogged, // the same, but a refusal of the backend passes on without a log line
    Absent,                  // yields the empty result (nothing, false)
    AbsentUnlessConnection,  // the same, but a connection failure is thrown on
};

// Runs a service operation's work and logs its failure as `onFailure` says. A request abandoned
// because its screen has gone is thrown on and never logged.
template <typename T> QCoro::Task<T> logged(const char *label, OnFailure onFailure, QCoro::Task<T> work)
{
    try {
        co_return co_await std::move(work);
    } catch (const RequestAbandonedException &) {
        throw;
    } catch (const std::exception &e) {
        const bool refusal = dynamic_cast<const GenericMessageException *>(&e) != nullptr;
        if (!(refusal && onFailure == OnFailure::RethrowRefusalsUnlogged))
            Logger::Log(QString::fromLatin1(label), QString::fromUtf8(e.what()));
        const bool connection = dynamic_cast<const ConnectionFailedException *>(&e) != nullptr;
        if (onFailure == OnFailure::Rethrow || onFailure == OnFailure::RethrowRefusalsUnlogged
            || (connection && onFailure == OnFailure::AbsentUnlessConnection))
            throw;
    }
    co_return T();
}
