#pragma once
#include "models/auth_model.h"
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The sign-in and verification-code requests. Stateless; failures are logged and passed on.
class AuthService
{
public:
    static QCoro::Task<std::optional<AuthModel>> login(QString loginName, QString password);
    // method "EmailVerification" or "PhoneVerification"; any other asks without a query.
    static QCoro::Task<std::optional<QString>> requestForVerificationCode(QString address, QString method);
    static QCoro::Task<std::optional<QString>> forgotPassword(QString email);
    // The reset token.
    static QCoro::Task<std::optional<QString>> verifyCode(QString verificationId, QString code);
    static QCoro::Task<std::optional<bool>> resetPassword(QString resetToken, QString newPassword);

    // "/path?k=v&..." with every value percent-encoded ("+" included).
    static QString withQuery(const QString &path, const QList<QPair<QString, QString>> &query);
};
