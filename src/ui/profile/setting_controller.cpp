#include "profile/setting_controller.h"
#include "app_controller.h"
#include "store/settings.module.h"
#include "store/store_registry.h"
#include "utils/guarded.h"

SettingController::SettingController(QObject *parent) : ScreenController(parent)
{}

bool SettingController::darkTheme() const
{
    return m_settings && m_settings->isDarkTheme.value_or(false);
}

QString SettingController::aboutTitle() const
{
    return tr("About %1").arg(AppController::instance()->title());
}

QString SettingController::versionText() const
{
    return m_package ? "v " + m_package->version : QString();
}

void SettingController::onStart()
{
    m_settings = StoreRegistry::instance().settingsState();
    connect(m_settings, &SettingsState::changed, this, &SettingController::changed);
    loadPackage();
    m_settings->load();
}

QCoro::Task<void> SettingController::loadPackage()
{
    const PackageInfo package = co_await guarded(this, [] { return PackageInfo::query(); });
    m_package = package;
    emit changed();
}

void SettingController::switchDarkTheme(bool on)
{
    if (m_settings)
        m_settings->switchToDarkTheme(on);
}
