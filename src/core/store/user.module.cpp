/*
 * Saves profile changes through the user service and reports progress through the status and
 * listener notifications. A picture is first uploaded as a file, and its URL then goes through the
 * ordinary profile update, which also refreshes the stored session copy. Both coroutines may
 * outlive the object, so they check a guarded pointer before touching it after a wait.
 */
#include "store/user.module.h"
#include "exceptions/generic_message_exception.h"
#include "exceptions/request_abandoned_exception.h"
#include "platform/preference_store.h"
#include "services/file.service.h"
#include "services/user.service.h"
#include "store/statuses.h"
#include "utils/Logger.h"
#include "utils/guarded.h"
#include <QPointer>
#include <stdexcept>

QCoro::Task<std::optional<UserModel>> UserState::updateUserProfile(UserModel user)
{
    QPointer<UserState> self = this;
    setStatus(Status::Uploading);
    notifyListeners();
    try {
        // The lambda may hold `user` by reference because the by-value parameter lives in the
        // coroutine frame across the wait.
        co_await keepingOwners([&] { return UserService::updateUserDetail(user); });
        auto currentUser = UserService::getCurrentUserDetail();
        std::optional<UserModel> saved = co_await std::move(currentUser);
        // Without a record read back the previous session copy stays: it is still readable.
        if (saved) {
            PreferenceStore *preferences = co_await PreferenceStore::getInstance();
            auto saving = preferences->setString("auth_user", toQ(saved->toJson().dump()));
            co_await std::move(saving);
        }
        // The session copy above is written even if this object has gone; only the status and the
        // notification need it.
        if (self) {
            setStatus(Status::Fetched);
            notifyListeners();
        }
        co_return saved;
    } catch (const std::exception &e) {
        if (self) {
            setStatus(Status::Failed);
            notifyListeners();
        }
        if (dynamic_cast<const RequestAbandonedException *>(&e))
            co_return std::nullopt; // the screen that asked has gone
        Logger::Log("UserState.updateUserProfile", QString::fromUtf8(e.what()));
        // A bare throw passes on the same exception object, so the caller still sees its real
        // type.
        if (dynamic_cast<const GenericMessageException *>(&e))
            throw;
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> UserState::uploadProfilePicture(std::optional<QString> filePath,
                                                                    UserModel currentUser)
{
    QPointer<UserState> self = this;
    setStatus(Status::Uploading);
    notifyListeners();
    try {
        // Throwing here sends a missing path through the same handler as a failed upload: status
        // Failed, a log line and "".
        if (!filePath || filePath->isEmpty())
            throw std::runtime_error("no picture picked");
        const std::optional<QString> url = co_await keepingOwners([&] { return FileService::upload(*filePath); });
        if (!self)
            co_return url;
        // Only the id and the picture are set; the remaining fields keep the defaults of a new
        // UserModel.
        UserModel picture;
        picture.id = currentUser.id;
        picture.profilePicture = url;
        auto profileUpdate = updateUserProfile(picture);
        // A GenericMessageException passed on by the update ends in the handler below, so the
        // caller gets "" instead of an exception.
        co_await std::move(profileUpdate);
        if (self) {
            setStatus(Status::Fetched);
            notifyListeners();
        }
        co_return url;
    } catch (const std::exception &e) {
        if (self) {
            setStatus(Status::Failed);
            notifyListeners();
        }
        if (dynamic_cast<const RequestAbandonedException *>(&e))
            co_return QString(""); // the screen that asked has gone
        Logger::Log("UserState.uploadProfilePicture", QString::fromUtf8(e.what()));
        co_return QString("");
    }
}
