#pragma once
#include "components/screen_controller.h"
#include "platform/package_info.h"
#include <QPointer>
#include <QQmlEngine>
#include <optional>

class ReminderSettings;
class SettingsState;

// The settings screen: the dark theme switch, the reminders before live classes, keeping the
// app in the tray (desktops) and, once the package information is known, the app's name and
// version.
class SettingController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool darkTheme READ darkTheme NOTIFY changed)
    Q_PROPERTY(bool packageKnown READ packageKnown NOTIFY changed)
    Q_PROPERTY(QString aboutTitle READ aboutTitle CONSTANT)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    // The minutes a reminder can come before a class, and those chosen (sorted).
    Q_PROPERTY(QList<int> reminderChoices READ reminderChoices CONSTANT)
    Q_PROPERTY(QList<int> reminderOffsets READ reminderOffsets NOTIFY changed)
    Q_PROPERTY(bool trayChoice READ trayChoice CONSTANT)
    Q_PROPERTY(bool keepInTray READ keepInTray NOTIFY changed)
public:
    explicit SettingController(QObject *parent = nullptr);

    bool darkTheme() const;
    bool packageKnown() const { return m_package.has_value(); }
    // "About " and the app's name.
    QString aboutTitle() const;
    // "v " and the version; empty until the package information is known.
    QString versionText() const;

    QList<int> reminderChoices() const;
    QList<int> reminderOffsets() const;
    // Only desktops have a tray.
    bool trayChoice() const;
    bool keepInTray() const;

    Q_INVOKABLE void switchDarkTheme(bool on);
    Q_INVOKABLE void switchReminder(int minutes, bool on);
    Q_INVOKABLE void switchKeepInTray(bool on);

protected:
    void onStart() override;

private:
    QCoro::Task<void> loadPackage();

    QPointer<SettingsState> m_settings;
    ReminderSettings *m_reminders;
    std::optional<PackageInfo> m_package;
};
