#pragma once
#include "components/screen_controller.h"
#include "models/user_model.h"
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>

class AuthState;
class SessionWatcher;
class SystemParametersLoader;

// The Profile destination of My Courses: who is signed in, the account menu and sign-out. The
// page goes to sign-in (without a dialog) once the auth store reports "Failed".
class ProfileController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fullName READ fullName NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString qrText READ qrText NOTIFY changed)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY changed)
    Q_PROPERTY(QString supportTicketsLabel READ supportTicketsLabel NOTIFY changed)
    Q_PROPERTY(bool showPrivacyPolicy READ showPrivacyPolicy NOTIFY changed)
    Q_PROPERTY(QStringList menuLabels READ menuLabels NOTIFY changed)
public:
    explicit ProfileController(QObject *parent = nullptr);

    // First name, a blank, last name (a missing part reads as empty).
    QString fullName() const;
    QString email() const;
    // The user id, "null" while there is none.
    QString qrText() const;
    // The picture's address; empty for the asset picture.
    QString pictureUrl() const;
    QString supportTicketsLabel() const;
    bool showPrivacyPolicy() const;
    // The labels of the menu rows on show, in order.
    QStringList menuLabels() const;
    bool parametersLoaded() const;

    Q_INVOKABLE void editProfile();
    Q_INVOKABLE void openSupportTickets();
    Q_INVOKABLE void openPrivacyPolicy();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openDownloads();
    // The "Logout" row: the student signs out (no session-expired dialog).
    Q_INVOKABLE void logout();
    // What the sign-out confirmation says, "" when sign-out needs none (no saved files).
    Q_INVOKABLE QString signOutWarning() const;

protected:
    // System parameters, listening to the auth store, the session check.
    void onStart() override;

private:
    QCoro::Task<void> checkSession();
    void takeUser();

    QPointer<AuthState> m_auth;
    SessionWatcher *m_session;
    SystemParametersLoader *m_parameters;
    UserModel m_user;
};
