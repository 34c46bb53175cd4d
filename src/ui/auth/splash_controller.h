#pragma once
#include "components/screen_controller.h"
#include "platform/package_info.h"
#include <QCoroTask>
#include <QQmlEngine>
#include <optional>

// The first screen's flow: refresh the system parameters, apply the theme colours, stop an
// outdated mobile app, then route by the stored session and the backend's pending forms.
class SplashController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool updatePromptVisible READ updatePromptVisible NOTIFY changed)
    Q_PROPERTY(QString updatePromptText READ updatePromptText NOTIFY changed)
    Q_PROPERTY(bool canUpdate READ canUpdate NOTIFY changed)
public:
    explicit SplashController(QObject *parent = nullptr);

    bool updatePromptVisible() const { return m_updateShown; }
    QString updatePromptText() const;
    bool canUpdate() const { return m_updateUrl.has_value() && !m_updateUrl->isEmpty(); }

    // The whole flow, awaitable (tests); start() runs it once, when the first frame is on screen.
    QCoro::Task<void> run();
    Q_INVOKABLE void openUpdate();

signals:
    void packageInfoArrived();

protected:
    void onStart() override { run(); }

private:
    std::optional<PackageInfo> m_packageInfo;
    bool m_updateShown = false;
    std::optional<QString> m_updateUrl;
};
