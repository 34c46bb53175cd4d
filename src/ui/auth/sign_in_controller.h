#pragma once
#include "components/screen_controller.h"
#include "models/system_parameters_model.h"
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <optional>

class AuthState;

// The sign-in screen's logic: the device identifier, the automatic second sign-in after a
// verified address, the login button, and routing on each AuthState notification.
class SignInController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString loginName MEMBER m_loginName NOTIFY credentialsChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY credentialsChanged)
    Q_PROPERTY(bool authenticating READ authenticating NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool showPrivacyPolicy READ showPrivacyPolicy NOTIFY changed)
    Q_PROPERTY(QString deviceIdentifier READ deviceIdentifier NOTIFY changed)
public:
    explicit SignInController(QObject *parent = nullptr);

    bool authenticating() const;
    // The progress indicator replaces the button.
    bool busy() const { return authenticating() || m_navigating; }
    bool showPrivacyPolicy() const { return m_parameters && m_parameters->privacyPolicyUrl.has_value(); }
    QString deviceIdentifier() const { return m_deviceId; }

    Q_INVOKABLE void login();
    Q_INVOKABLE void forgotPassword();
    // The privacy policy screen; on macOS the web view sheet (webViewSheetRequested).
    Q_INVOKABLE void openPrivacyPolicy();

signals:
    // What the student typed; `changed` covers the rest.
    void credentialsChanged();
    void webViewSheetRequested(const QString &address);

protected:
    // Device id, system parameters and session check, then listening to the auth store.
    void onStart() override;

private:
    QCoro::Task<void> storeDeviceIdentifier();
    QCoro::Task<void> loadParametersThenResume();
    QCoro::Task<void> onAuthChanged();
    QCoro::Task<void> routeAfterSignIn();

    QPointer<AuthState> m_auth;
    QString m_loginName;
    QString m_password;
    QString m_deviceId;
    bool m_navigating = false;
    QString m_seenStatus; // the store's status at its last notification
    std::optional<SystemParameters> m_parameters;
};
