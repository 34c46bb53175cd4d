/*
 * Fetches the system parameters through the shared store, keeps a copy and only then emits
 * loaded(), so listeners find parameters() filled.
 */
#include "profile/system_parameters_loader.h"
#include "store/store_registry.h"
#include "store/system_parameters.module.h"
#include "utils/guarded.h"

QCoro::Task<void> SystemParametersLoader::fetch()
{
    const SystemParameters parameters = co_await guarded(
        this, [] { return StoreRegistry::instance().systemParameterState()->fetchSystemParameters(); });
    m_parameters = parameters;
    emit loaded();
}
