#pragma once
#include "models/user_model.h"
#include "store/base_state.h"
#include "store/statuses.h"
#include "utils/json.h"
#include <QCoroTask>
#include <optional>

// Sign-in state of the student: sign-in and sign-out, the stored-session check, the reason of a
// refused sign-in, and the code verification and password reset steps.
class AuthState : public BaseState
{
    Q_OBJECT
    Q_PROPERTY(QString codeStatus READ codeStatus NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
public:
    // How the session ended: the backend ended it (a refused renewal, no stored session found),
    // or the student signed out. Only the first is announced as an expired session. A session
    // that starts again resets it to Expired.
    enum class SessionEnd { Expired, SignedOut };

    explicit AuthState(QObject *parent = nullptr) : BaseState(QString(""), parent) {}

    QString codeStatus() const { return m_codeStatus; }
    // The last failure message; empty when there is none.
    QString message() const { return m_message.value_or(QString()); }
    bool hasMessage() const { return m_message.has_value(); }
    const std::optional<UserModel> &user() const { return m_user; }
    // After a sign-in refused for an unverified address: "email", "password", "verifyOn",
    // "verificationMethod". Memory only.
    const Json &temporary() const { return m_temporary; }

    QCoro::Task<void> login(QString loginName, QString password);
    // Clears the preference store but for "device_token", sets Status::Failed and notifies;
    // `how` is kept as sessionEnd() from the start, for every listener that hears it.
    QCoro::Task<void> logout(SessionEnd how = SessionEnd::Expired);
    SessionEnd sessionEnd() const { return m_sessionEnd; }
    QCoro::Task<bool> checkIsAuthenticated();
    void clearTemporary();
    // The verification id, "" after a backend refusal, or nothing.
    QCoro::Task<std::optional<QString>> requestUserVerfication();
    QCoro::Task<std::optional<QString>> sendForgotPasswordVerificationCode(QString email);
    // The reset token.
    QCoro::Task<std::optional<QString>> verifyVerificationCode(QString verificationId, QString code);
    // true on success, false on failure, nothing when the backend answered without "payload".
    QCoro::Task<std::optional<bool>> resetPassword(QString resetToken, QString newPassword);

private:
    void setCodeStatus(const QString &status) { m_codeStatus = status; }
    // The shared failure path of the code and reset operations.
    void codeFailed(const std::exception &e, const char *label);

    QString m_codeStatus = Status::None;
    std::optional<QString> m_message;
    std::optional<UserModel> m_user;
    Json m_temporary = Json::object();
    SessionEnd m_sessionEnd = SessionEnd::Expired;
};
