/*
 * Reads the system parameters from the preference store, or from the service when no copy is kept
 * there. A service reply is saved as JSON text, so both routes end in the same parse. Resetting
 * removes that text, and the next fetch then asks the service again.
 */
#include "store/system_parameters.module.h"
#include "exceptions/request_abandoned_exception.h"
#include "platform/preference_store.h"
#include "services/system_parameters.service.h"
#include "utils/Logger.h"
#include "utils/guarded.h"

namespace {
constexpr const char *kCacheKey = "system_params";
}

QCoro::Task<SystemParameters> SystemParameterState::fetchSystemParameters()
{
    try {
        PreferenceStore *preferences = co_await keepingOwners([] { return PreferenceStore::getInstance(); });
        // A stored copy is used whatever its age; only resetSystemParameters() here clears it.
        if (const std::optional<QString> cached = preferences->getString(kCacheKey)) {
            const Json payload = parseJson(toStd(*cached));
            co_return SystemParameters::parse(payload);
        }
        auto fetching = SystemParametersService::fetchSystemParameters();
        const Json payload = co_await std::move(fetching);
        SystemParameters parameters = SystemParameters::parse(payload);
        auto saving = preferences->setString(kCacheKey, toQ(payload.dump()));
        co_await std::move(saving);
        // Returned only after the save has finished, so a following fetch finds the stored copy.
        co_return parameters;
    } catch (const RequestAbandonedException &) {
        // Caught ahead of the general handler so that an abandoned request is not logged.
        co_return SystemParameters{}; // the screen that asked has gone
    } catch (const std::exception &e) {
        Logger::Log("SystemParameterState.fetchSystemParameters", QString::fromUtf8(e.what()));
        co_return SystemParameters{};
    }
}

QCoro::Task<void> SystemParameterState::resetSystemParameters()
{
    PreferenceStore *preferences = co_await PreferenceStore::getInstance();
    if (preferences->containsKey(kCacheKey)) {
        auto removal = preferences->remove(kCacheKey);
        co_await std::move(removal);
    }
}
