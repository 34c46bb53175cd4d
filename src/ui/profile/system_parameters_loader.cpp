#include "profile/system_parameters_loader.h"
#include "store/store_registry.h"
#include "store/system_parameters.module.h"
#include <QPointer>

QCoro::Task<void> SystemParametersLoader::fetch()
{
    QPointer<SystemParametersLoader> self = this;
    const SystemParameters parameters =
        co_await StoreRegistry::instance().systemParameterState()->fetchSystemParameters();
    if (!self)
        co_return;
    m_parameters = parameters;
    emit loaded();
}
