/*
 * Gathers the settings screen's values from two shared stores and one package query, and passes
 * the user's switches back to those stores. Each source reports through the single changed()
 * signal, so the screen reads all notifying properties again whichever source moved. The reminder
 * store is there from construction, while the theme settings arrive in onStart() and the package
 * information later still.
 */
#include "profile/setting_controller.h"
#include "app_controller.h"
#include "platform/reminder_settings.h"
#include "store/settings.module.h"
#include "store/store_registry.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"

SettingController::SettingController(QObject *parent)
    : ScreenController(parent), m_reminders(ReminderSettings::instance())
{
    connect(m_reminders, &ReminderSettings::changed, this, &SettingController::changed);
}

bool SettingController::darkTheme() const
{
    // Reads as light before onStart() and while the store holds no choice.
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
    // Connected before load(), so a change it reports reaches the screen.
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

QList<int> SettingController::reminderChoices() const
{
    return ReminderSettings::choices();
}

QList<int> SettingController::reminderOffsets() const
{
    return m_reminders->offsets();
}

bool SettingController::trayChoice() const
{
    return !DevicePlatform::isMobile();
}

bool SettingController::keepInTray() const
{
    return m_reminders->keepInTray();
}

void SettingController::switchReminder(int minutes, bool on)
{
    QList<int> offsets = m_reminders->offsets();
    // Removing first keeps a value from appearing twice: with {5, 10}, switching 5 on passes {10,
    // 5}, and switching it off passes {10}.
    offsets.removeAll(minutes);
    if (on)
        offsets << minutes;
    m_reminders->setOffsets(offsets);
}

void SettingController::switchKeepInTray(bool on)
{
    m_reminders->setKeepInTray(on);
}
