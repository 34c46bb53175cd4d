#include "profile/privacy_policy_controller.h"
#include "store/store_registry.h"
#include "store/system_parameters.module.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"
#include <QPointer>

PrivacyPolicyController::PrivacyPolicyController(QObject *parent)
    : ScreenController(parent), m_desktopView(DevicePlatform::isWindows() || DevicePlatform::name() == "linux")
{}

QString PrivacyPolicyController::address() const
{
    return m_parameters && m_parameters->privacyPolicyUrl ? *m_parameters->privacyPolicyUrl : QString();
}

void PrivacyPolicyController::viewReady()
{
    if (m_viewReady)
        return;
    m_viewReady = true;
    emit changed();
}

void PrivacyPolicyController::onStart()
{
    loadParameters();
}

QCoro::Task<void> PrivacyPolicyController::loadParameters()
{
    const SystemParameters parameters = co_await guarded(
        this, [] { return StoreRegistry::instance().systemParameterState()->fetchSystemParameters(); });
    m_parameters = parameters;
    emit changed();
}
