/*
 * Sorts a captured exception into a store status by throwing it again and seeing which handler
 * takes it, then notifies once.
 */
#include "store/base_state.h"
#include "exceptions/connection_failed_exception.h"
#include "exceptions/generic_message_exception.h"
#include "utils/Logger.h"

void BaseState::fail(std::exception_ptr failure, const QString &label)
{
    QString status = Status::Failed;
    try {
        // The pointer must hold an exception: rethrowing a null one is undefined behaviour.
        std::rethrow_exception(failure);
    } catch (const ConnectionFailedException &) {
        status = Status::ConnectionFailed;
    } catch (const GenericMessageException &e) {
        Logger::Log(label, e.message);
    } catch (const std::exception &e) {
        Logger::Log(label, QString::fromUtf8(e.what()));
    } catch (...) {
        Logger::Log(label, QStringLiteral("unknown error"));
    }
    setStatus(status);
    notifyListeners();
}
