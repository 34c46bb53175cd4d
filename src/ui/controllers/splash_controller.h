#pragma once
#include "platform/package_info.h"
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <optional>

// The first screen's flow: refresh the system parameters, apply the theme colours, stop an
// outdated mobile app, then route by the stored session and the backend's pending forms.
class SplashController : public QObject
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

    // Runs the flow once; QML calls it when the first frame is on screen.
    Q_INVOKABLE void start();
    QCoro::Task<void> run();
    Q_INVOKABLE void openUpdate();

signals:
    void changed();
    void packageInfoArrived();

private:
    std::optional<PackageInfo> m_packageInfo;
    bool m_updateShown = false;
    bool m_started = false;
    std::optional<QString> m_updateUrl;
};
