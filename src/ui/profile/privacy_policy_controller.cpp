#include "profile/privacy_policy_controller.h"
#include "profile/system_parameters_loader.h"
#include "utils/device_platform.h"

PrivacyPolicyController::PrivacyPolicyController(QObject *parent)
    : ScreenController(parent),
      m_desktopView(DevicePlatform::isWindows() || DevicePlatform::name() == "linux"),
      m_parameters(new SystemParametersLoader(this))
{
    connect(m_parameters, &SystemParametersLoader::loaded, this, &ScreenController::changed);
}

QString PrivacyPolicyController::address() const
{
    const std::optional<SystemParameters> &parameters = m_parameters->parameters();
    return parameters && parameters->privacyPolicyUrl ? *parameters->privacyPolicyUrl : QString();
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
    m_parameters->load();
}
