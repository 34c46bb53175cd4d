#pragma once
#include "components/screen_controller.h"
#include "platform/package_info.h"
#include <QPointer>
#include <QQmlEngine>
#include <optional>

class SettingsState;

// The settings screen: the dark theme switch and, once the package information is known, the
// app's name and version.
class SettingController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool darkTheme READ darkTheme NOTIFY changed)
    Q_PROPERTY(bool packageKnown READ packageKnown NOTIFY changed)
    Q_PROPERTY(QString aboutTitle READ aboutTitle CONSTANT)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
public:
    explicit SettingController(QObject *parent = nullptr);

    bool darkTheme() const;
    bool packageKnown() const { return m_package.has_value(); }
    // "About " and the app's name.
    QString aboutTitle() const;
    // "v " and the version; empty until the package information is known.
    QString versionText() const;

    Q_INVOKABLE void switchDarkTheme(bool on);

protected:
    void onStart() override;

private:
    QCoro::Task<void> loadPackage();

    QPointer<SettingsState> m_settings;
    std::optional<PackageInfo> m_package;
};
