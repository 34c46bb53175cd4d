#pragma once
// The code screen in its two modes, and its three panels.
//   Password recovery (Route::ForgetPassword): e-mail, code, new password, then sign-in.
//   User verification (Route::UserVerification), opened by the sign-in screen after a sign-in
//   refused for an unverified e-mail or phone: the code, then sign-in, which signs in again by
//   itself.
#include "components/screen_controller.h"
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <optional>

class AuthState;
class Countdown;
class SessionWatcher;
class SmsUserConsent;

// The screen: which panel shows, what the panels hand on, the toasts and the ways out.
class ForgetPasswordController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(bool isUserVerification READ isUserVerification WRITE setUserVerification NOTIFY changed)
    Q_PROPERTY(Stage stage READ stage NOTIFY changed)
    Q_PROPERTY(QString verificationText READ verificationText NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
public:
    enum class Stage { Email, Code, NewPassword };
    Q_ENUM(Stage)

    explicit ForgetPasswordController(QObject *parent = nullptr);

    bool isUserVerification() const { return m_userVerification; }
    void setUserVerification(bool on);
    Stage stage() const;
    // The verification id from the e-mail panel, then the reset token from the code panel.
    QString verificationText() const { return m_verificationText; }
    // The address the recovery code went to.
    QString email() const { return m_email; }

    // What the panels report.
    Q_INVOKABLE void codeSent(const QString &verificationId, const QString &email);
    Q_INVOKABLE void codeVerified(const QString &token);
    Q_INVOKABLE void passwordReset(bool done);
    // The app bar's back arrow of user verification: sign-in without signing in by itself.
    Q_INVOKABLE void leaveVerification();
    // The panels' "Back" in password recovery.
    Q_INVOKABLE void close();

protected:
    void onStart() override;

private:
    void onAuthChanged();
    void toSignIn();

    QPointer<AuthState> m_auth;
    bool m_userVerification = false;
    bool m_codeSent = false;
    bool m_codeVerified = false;
    SessionWatcher *m_session;
    QString m_verificationText;
    QString m_email;
};

// Shared by the panels: the auth store and whether its code step is running.
class CodePanelController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the code screen's panels.")
    Q_PROPERTY(bool fetching READ fetching NOTIFY changed)
public:
    explicit CodePanelController(QObject *parent = nullptr);
    bool fetching() const;

protected:
    QPointer<AuthState> m_auth;
};

// The e-mail panel: the address the recovery code goes to.
class ForgotPasswordEmailController : public CodePanelController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email MEMBER m_email NOTIFY changed)
public:
    using CodePanelController::CodePanelController;
    Q_INVOKABLE void submit() { submitEmail(); }
    QCoro::Task<void> submitEmail();

signals:
    // The verification id ("" included) and the address it was asked for.
    void submitted(const QString &verificationId, const QString &email);

private:
    QString m_email;
};

// The code panel: six characters, checked at the sixth or on "Verify"; the 300-second
// countdown that asks for a new code at zero; "Resend" and its 300-second block.
class VerifyOtpController : public CodePanelController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isUserVerification MEMBER m_userVerification NOTIFY changed)
    // Password recovery: the id the code is checked against, and the address a new code goes to.
    Q_PROPERTY(QString verificationId READ verificationId WRITE setVerificationId NOTIFY changed)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(bool resendBlocked READ resendBlocked NOTIFY changed)
    Q_PROPERTY(bool buttonsVisible READ buttonsVisible NOTIFY changed)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
public:
    static constexpr int kCodeLength = 6;
    static constexpr int kCountdownMs = 300 * 1000;
    static constexpr int kResendBlockMs = 300 * 1000;

    explicit VerifyOtpController(QObject *parent = nullptr);
    ~VerifyOtpController() override;

    QString verificationId() const { return m_userVerification ? m_receivedId : m_verificationId; }
    void setVerificationId(const QString &id);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool resendBlocked() const { return m_resendBlocked; }
    // In password recovery a running step replaces the buttons (and the countdown) with the
    // progress indicator.
    bool buttonsVisible() const { return m_userVerification || !fetching(); }
    QString countdownText() const;
    bool countdownRunning() const;
    QString subtitle() const;

    Q_INVOKABLE void verify();
    Q_INVOKABLE void resend();
    // The same steps, awaitable (tests).
    QCoro::Task<void> checkCode();
    QCoro::Task<void> requestNewCode();

signals:
    // The code was accepted: the reset token ("" when none came back).
    void verified(const QString &token);

protected:
    void onStart() override;

private:
    void onAuthChanged();
    void fillFromMessage(const QString &message);
    void blockResend();

    bool m_userVerification = false;
    QString m_verificationId; // given, password recovery
    QString m_receivedId;     // answered, user verification
    QString m_email;
    QString m_code;
    bool m_resendBlocked = false;
    bool m_buttonsWereVisible = true;
    Countdown *m_countdown;
    Countdown *m_resendBlock;
    QPointer<SmsUserConsent> m_consent; // Android: incoming messages offered while shown
};

// The new-password panel.
class ResetPasswordController : public CodePanelController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString resetToken MEMBER m_resetToken NOTIFY changed)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY changed)
public:
    using CodePanelController::CodePanelController;
    Q_INVOKABLE void submit() { submitPassword(); }
    QCoro::Task<void> submitPassword();

signals:
    void done(bool reset);

private:
    QString m_resetToken;
    QString m_password;
};
