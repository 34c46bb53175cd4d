#include "store/system_parameters.module.h"
#include "platform/preference_store.h"
#include "services/system_parameters.service.h"
#include "utils/Logger.h"

namespace {
constexpr const char *kCacheKey = "system_params";
}

QCoro::Task<SystemParameters> SystemParameterState::fetchSystemParameters()
{
    try {
        PreferenceStore *preferences = co_await PreferenceStore::getInstance();
        if (const std::optional<QString> cached = preferences->getString(kCacheKey)) {
            const Json payload = Json::parse(toStd(*cached));
            co_return SystemParameters::parse(payload);
        }
        const Json payload = co_await SystemParametersService::fetchSystemParameters();
        SystemParameters parameters = SystemParameters::parse(payload);
        co_await preferences->setString(kCacheKey, toQ(payload.dump()));
        co_return parameters;
    } catch (const std::exception &e) {
        Logger::Log("SystemParameterState.fetchSystemParameters", QString::fromUtf8(e.what()));
        co_return SystemParameters{};
    }
}

QCoro::Task<void> SystemParameterState::resetSystemParameters()
{
    PreferenceStore *preferences = co_await PreferenceStore::getInstance();
    if (preferences->containsKey(kCacheKey))
        co_await preferences->remove(kCacheKey);
}
