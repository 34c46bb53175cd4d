/*
 * Sends the account requests and reduces each reply to the one value its caller needs. The public
 * methods only move their arguments into a coroutine above and hand it to logged(), which applies
 * the failure policy. The password reset is a chain: forgotPassword() yields a verification id,
 * verifyCode() trades it and the typed code for a token, and resetPassword() spends that token.
 */
#include "services/auth.service.h"
#include "models/json_fields.h"
#include "net/api.h"
#include "services/service_call.h"
#include "utils/Logger.h"
#include <QUrl>

namespace {

// The "verificationID" of an object payload; nothing when there is none.
std::optional<QString> verificationIdOf(const std::optional<Json> &reply)
{
    const Json *payload = JsonFields::payload(reply);
    if (!payload || !payload->is_object())
        return std::nullopt;
    return JsonFields::textOf(*payload, "verificationID");
}

// Built outside the coroutines (the rule at ApiCallOptions).
QList<QPair<QString, QString>> verificationQuery(const QString &address, const QString &method)
{
    if (method == u"EmailVerification")
        return {{"Type", "userverification"}, {"Email", address}};
    // Whatever precedes the last "+" is dropped and one "+" put back, so "4412345", "+4412345" and
    // "++4412345" all become "+4412345". Without a "+" lastIndexOf() is -1 and mid(0) keeps the
    // whole text.
    if (method == u"PhoneVerification") // always "+", country code, number
        return {{"Phone", "+" + address.mid(address.lastIndexOf(u'+') + 1)}, {"Type", "userverification"}};
    // An empty list makes withQuery() return the bare path, without a "?".
    return {};
}

QList<QPair<QString, QString>> forgotPasswordQuery(const QString &email)
{
    return {{"Type", "forgotpassword"}, {"Email", email}};
}

// Going through a Json object leaves the escaping of quotes and backslashes in a password to
// dump().
Json object2(const char *k1, const QString &v1, const char *k2, const QString &v2)
{
    Json body = Json::object();
    body[k1] = toStd(v1);
    body[k2] = toStd(v2);
    return body;
}

// The strings are taken by value because a coroutine keeps its parameters across the suspension,
// whereas references could outlive the caller's strings.
QCoro::Task<std::optional<AuthModel>> loginWork(QString loginName, QString password)
{
    const Json body = object2("Username", loginName, "Password", password);
    auto request = APIHelper::makeAPICall(APIHelper::url("/user/login"), ApiCallOptions::login(toQ(body.dump())));
    const auto reply = co_await std::move(request);
    if (const Json *payload = JsonFields::payload(reply))
        co_return AuthModel::parse(*payload);
    // Three outcomes are told apart: a payload is parsed, a reply carrying "error" gives a default
    // AuthModel, and anything else gives nothing. Callers can thus distinguish a refused sign-in
    // from an unusable reply.
    if (reply && reply->is_object() && reply->contains("error"))
        co_return AuthModel{};
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> requestForVerificationCodeWork(QString address, QString method)
{
    auto request = APIHelper::makeAPICall(
        APIHelper::url(AuthService::withQuery("/user/VerificationCode", verificationQuery(address, method))));
    const auto reply = co_await std::move(request);
    co_return verificationIdOf(reply);
}

QCoro::Task<std::optional<QString>> forgotPasswordWork(QString email)
{
    // The same endpoint as for the user verification code; only "Type" tells the two requests
    // apart.
    auto request = APIHelper::makeAPICall(
        APIHelper::url(AuthService::withQuery("/user/VerificationCode", forgotPasswordQuery(email))));
    const auto reply = co_await std::move(request);
    co_return verificationIdOf(reply);
}

QCoro::Task<std::optional<QString>> verifyCodeWork(QString verificationId, QString code)
{
    const Json body = object2("verificationID", verificationId, "verificationToken", code);
    auto request =
        APIHelper::makeAPICall(APIHelper::url("/user/verificationcode/verify"), ApiCallOptions::post(toQ(body.dump())));
    const auto reply = co_await std::move(request);
    const Json *payload = JsonFields::payload(reply);
    if (!payload || !payload->is_object())
        co_return std::nullopt;
    co_return optString(*payload, "token");
}

QCoro::Task<std::optional<bool>> resetPasswordWork(QString resetToken, QString newPassword)
{
    // The token returned by verifyCode() travels under the key "verificationID", not the id that
    // the first request gave.
    const Json body = object2("verificationID", resetToken, "resetPassword", newPassword);
    auto request = APIHelper::makeAPICall(APIHelper::url("/user/verificationcode/resetpassword"),
                                          ApiCallOptions::post(toQ(body.dump())));
    const auto reply = co_await std::move(request);
    // The result is true or nothing, never false, so testing for a value is enough.
    co_return JsonFields::payload(reply) ? std::optional<bool>(true) : std::nullopt;
}

} // namespace

QString AuthService::withQuery(const QString &path, const QList<QPair<QString, QString>> &query)
{
    // Names and values are encoded separately, before the separators are added, so an "&" inside a
    // value cannot start a new pair: "/devices" with Username "a&b" becomes
    // "/devices?Username=a%26b".
    QString result = path;
    for (qsizetype i = 0; i < query.size(); ++i) {
        result += i == 0 ? u'?' : u'&';
        result += QString::fromLatin1(QUrl::toPercentEncoding(query[i].first)) + u'='
            + QString::fromLatin1(QUrl::toPercentEncoding(query[i].second));
    }
    return result;
}

QCoro::Task<std::optional<AuthModel>> AuthService::login(QString loginName, QString password)
{
    return logged("AuthService.login", OnFailure::Rethrow, loginWork(std::move(loginName), std::move(password)));
}

QCoro::Task<std::optional<QString>> AuthService::requestForVerificationCode(QString address, QString method)
{
    // The log label differs from the method's name; search the log for "userVerification".
    return logged("AuthService.userVerification", OnFailure::Rethrow,
                  requestForVerificationCodeWork(std::move(address), std::move(method)));
}

QCoro::Task<std::optional<QString>> AuthService::forgotPassword(QString email)
{
    return logged("AuthService.forgotPassword", OnFailure::Rethrow, forgotPasswordWork(std::move(email)));
}

QCoro::Task<std::optional<QString>> AuthService::verifyCode(QString verificationId, QString code)
{
    return logged("AuthService.verifyCode", OnFailure::Rethrow,
                  verifyCodeWork(std::move(verificationId), std::move(code)));
}

QCoro::Task<std::optional<bool>> AuthService::resetPassword(QString resetToken, QString newPassword)
{
    return logged("AuthService.resetPassword", OnFailure::Rethrow,
                  resetPasswordWork(std::move(resetToken), std::move(newPassword)));
}
