/*
 * Signs the student in and out and keeps the session in memory and in the preference store. login
 * writes "token", "device_token" and "auth_user"; checkIsAuthenticated restores the session when
 * the first and last are there, and logout clears the store but keeps the device token. A sign-in
 * refused for an unverified address leaves its data in m_temporary, from which
 * requestUserVerfication builds its request. The object can be destroyed while a coroutine is
 * suspended, so members are touched after an await only once a QPointer shows it still exists.
 */
#include "store/auth.module.h"
#include "exceptions/generic_message_exception.h"
#include "exceptions/request_abandoned_exception.h"
#include "net/api.h"
#include "net/session_files.h"
#include "platform/preference_store.h"
#include "services/auth.service.h"
#include "services/user.service.h"
#include "store/outline_cache.h"
#include "store/statuses.h"
#include "utils/Logger.h"
#include "utils/guarded.h"
#include <QPointer>
#include <stdexcept>

namespace {

QString textOf(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

QCoro::Task<void> AuthState::login(QString loginName, QString password)
{
    QPointer<AuthState> self = this;
    setStatus(Status::Authenticating);
    notifyListeners();
    try {
        const std::optional<AuthModel> auth =
            co_await keepingOwners([&] { return AuthService::login(loginName, password); });
        if (!self)
            co_return;
        if (!auth || !auth->isSuccess || !auth->user) {
            setStatus(Status::Failed);
            notifyListeners();
            co_return;
        }
        // The comparison ignores case, so "Student" passes; an absent role becomes an empty text
        // and is refused. The test comes before the preference store is written, so a refused
        // account leaves nothing there.
        if (auth->user->role.value_or(QString()).toLower() != u"student") {
            setStatus(Status::Failed);
            m_message = tr("Incorrect user credential provided");
            notifyListeners();
            co_return;
        }
        // Both values are dereferenced when stored below, so a reply lacking either one ends here.
        if (!auth->token || !auth->deviceToken) {
            setStatus(Status::Failed);
            m_message = "Sign-in failed: the server did not start a session";
            notifyListeners();
            co_return;
        }
        Logger::Log("Login", QStringLiteral("User Authenticated"));
        // Listeners are not notified yet: they hear of the sign-in only after the user record has
        // been loaded and stored, though status() already returns the new value.
        setStatus(Status::Authenticated);
        m_sessionEnd = SessionEnd::Expired;
        PreferenceStore *preferences = co_await keepingOwners([] { return PreferenceStore::getInstance(); });
        // A token alone does not make a stored session: checkIsAuthenticated also asks for
        // "auth_user", which is written only after the user record has arrived.
        preferences->setString("token", *auth->token);
        preferences->setString("device_token", *auth->deviceToken);

        auto currentUser = UserService::getCurrentUserDetail();
        const std::optional<UserModel> user = co_await std::move(currentUser);
        if (!self)
            co_return;
        // Caught by the last handler below, which sets Failed and puts this text after the general
        // error message.
        if (!user)
            throw std::runtime_error("no user record");
        preferences->setString("auth_user", toQ(user->toJson().dump()));
        m_user = user;
        // Drops the login name and password kept from an earlier refusal, now that the sign-in is
        // complete.
        clearTemporary();
        notifyListeners();
    } catch (const GenericMessageException &e) {
        if (!self)
            co_return;
        // Code 102 changes only the status and message. Codes 149 and 150 also fill m_temporary
        // for the verification step, and any other code is a plain failure.
        if (e.errorCode == u"102") {
            setStatus(Status::DeviceLimitExceeded);
        } else if (e.errorCode == u"149" || e.errorCode == u"150") {
            // For 149 the address comes from args["email"] and the method is "EmailVerification";
            // for 150 it is args["phone"] and "PhoneVerification". Without that key, or when args
            // is no object, "verifyOn" is null.
            const bool email = e.errorCode == u"149";
            const char *addressKey = email ? "email" : "phone";
            // Holds the login name as it was entered, in the phone case too.
            m_temporary["email"] = toStd(loginName);
            m_temporary["password"] = toStd(password);
            m_temporary["verifyOn"] = e.args.is_object() ? e.args.value(addressKey, Json()) : Json();
            m_temporary["verificationMethod"] = email ? "EmailVerification" : "PhoneVerification";
            setStatus(email ? Status::EmailNotVerified : Status::PhoneNotVerified);
        } else {
            setStatus(Status::Failed);
        }
        m_message = e.message;
        notifyListeners();
    } catch (const RequestAbandonedException &) {
        // The sign-in screen has gone: nobody waits for the outcome.
        if (self)
            setStatus(Status::Failed);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        setStatus(Status::Failed);
        m_message = tr("Some error occurred") + textOf(e);
        notifyListeners();
        Logger::Log("Error", textOf(e));
    }
}

QCoro::Task<void> AuthState::logout(SessionEnd how)
{
    QPointer<AuthState> self = this;
    m_sessionEnd = how;
    PreferenceStore *preferences = co_await PreferenceStore::getInstance();
    // Must be read before clear() wipes the store; it is written back afterwards, so the device
    // token outlives the session.
    const std::optional<QString> deviceToken = preferences->getString("device_token");
    preferences->clear();
    SessionFiles::clear();
    OutlineCache::instance().clear();
    if (deviceToken)
        preferences->setString("device_token", *deviceToken);
    APIHelper::endSession();
    // The stored session is cleared even if this object has gone during the await; only the status
    // and the notification need it.
    if (!self)
        co_return;
    setStatus(Status::Failed);
    notifyListeners();
}

QCoro::Task<bool> AuthState::checkIsAuthenticated()
{
    QPointer<AuthState> self = this;
    try {
        PreferenceStore *preferences = co_await PreferenceStore::getInstance();
        if (!self)
            co_return false;
        // Both keys are needed: the token alone gives no user to restore. No request is sent here,
        // so true means only that a stored session was read.
        if (preferences->containsKey("token") && preferences->containsKey("auth_user")) {
            const Json stored = parseJson(toStd(preferences->getString("auth_user").value_or("")));
            m_user = UserModel::fromJson(stored);
            setStatus(Status::Authenticated);
            m_sessionEnd = SessionEnd::Expired;
            notifyListeners();
            co_return true;
        }
        // Neither false outcome notifies listeners; the caller learns it from the result.
        setStatus(Status::Failed);
        co_return false;
    } catch (const std::exception &e) {
        if (!self)
            co_return false;
        setStatus(Status::Failed);
        Logger::Log("AuthState.checkIsAuthenticated", textOf(e));
        co_return false;
    }
}

void AuthState::clearTemporary()
{
    m_temporary = Json::object();
}

QCoro::Task<std::optional<QString>> AuthState::requestUserVerfication()
{
    QPointer<AuthState> self = this;
    // The lambda reads members through this, so it may be called only before the first await. When
    // m_temporary is empty the request is sent with "INVALID" and "INVALID METHOD".
    const auto text = [this](const char *key, const char *fallback) {
        const std::optional<QString> value = optString(m_temporary, key);
        return value ? *value : QString::fromLatin1(fallback);
    };
    try {
        auto codeRequest = AuthService::requestForVerificationCode(text("verifyOn", "INVALID"),
                                                                   text("verificationMethod", "INVALID METHOD"));
        co_return co_await std::move(codeRequest);
    } catch (const GenericMessageException &e) {
        if (self) {
            m_message = e.message;
            notifyListeners();
        }
        co_return QString("");
    } catch (const RequestAbandonedException &) {
        co_return std::nullopt; // the code screen that asked has gone
    } catch (const std::exception &e) {
        // Unlike a refusal, this failure is only logged: the message stays as it was and listeners
        // are not notified.
        Logger::Log("AuthState.requestVerificationCode", textOf(e));
        co_return std::nullopt;
    }
}

// Touches members at once, so callers must first make sure that the object still exists.
void AuthState::codeFailed(const std::exception &e, const char *label)
{
    if (dynamic_cast<const RequestAbandonedException *>(&e)) {
        // The code screen that asked has gone: nothing to report.
        setCodeStatus(Status::Failed);
        return;
    }
    // Only a backend refusal replaces the message; other failures change the code status and are
    // logged. The message is set before notifying, so listeners read both together.
    if (auto *generic = dynamic_cast<const GenericMessageException *>(&e))
        m_message = generic->message;
    setCodeStatus(Status::Failed);
    notifyListeners();
    Logger::Log(QString::fromLatin1(label), textOf(e));
}

QCoro::Task<std::optional<QString>> AuthState::sendForgotPasswordVerificationCode(QString email)
{
    // This step and the two after it report through codeStatus and leave the sign-in status alone.
    QPointer<AuthState> self = this;
    setCodeStatus(Status::Fetching);
    notifyListeners();
    try {
        auto codeSent = AuthService::forgotPassword(email);
        std::optional<QString> id = co_await std::move(codeSent);
        // The result is returned even when the object has gone. Fetched means only that the call
        // did not throw: the id may still be nothing.
        if (self) {
            setCodeStatus(Status::Fetched);
            notifyListeners();
        }
        co_return id;
    } catch (const std::exception &e) {
        if (self)
            codeFailed(e, "AuthState.requestVerificationCode");
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> AuthState::verifyVerificationCode(QString verificationId, QString code)
{
    QPointer<AuthState> self = this;
    setCodeStatus(Status::Fetching);
    notifyListeners();
    try {
        auto verification = AuthService::verifyCode(verificationId, code);
        std::optional<QString> token = co_await std::move(verification);
        if (self) {
            setCodeStatus(Status::Fetched);
            notifyListeners();
        }
        co_return token;
    } catch (const std::exception &e) {
        if (self)
            codeFailed(e, "AuthState.verifyVerificationCode");
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<bool>> AuthState::resetPassword(QString resetToken, QString newPassword)
{
    QPointer<AuthState> self = this;
    setCodeStatus(Status::Fetching);
    notifyListeners();
    try {
        auto reset = AuthService::resetPassword(resetToken, newPassword);
        std::optional<bool> done = co_await std::move(reset);
        if (self) {
            setCodeStatus(Status::Fetched);
            notifyListeners();
        }
        co_return done;
    } catch (const std::exception &e) {
        if (self)
            codeFailed(e, "AuthState.resetPassword");
        // Failure is false here, not nothing as in the two steps above, because nothing already
        // stands for a reply without a payload.
        co_return false;
    }
}
