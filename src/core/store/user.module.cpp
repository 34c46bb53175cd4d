#include "store/user.module.h"
#include "exceptions/generic_message_exception.h"
#include "platform/preference_store.h"
#include "services/file.service.h"
#include "services/user.service.h"
#include "utils/Logger.h"
#include <QPointer>
#include <stdexcept>

QCoro::Task<std::optional<UserModel>> UserState::updateUserProfile(UserModel user)
{
    QPointer<UserState> self = this;
    setStatus("Uploading");
    notifyListeners();
    try {
        auto pending19 = UserService::updateUserDetail(user);
        co_await std::move(pending19);
        auto pending20 = UserService::getCurrentUserDetail();
        std::optional<UserModel> saved = co_await std::move(pending20);
        // Without a record read back the previous session copy stays: it is still readable.
        if (saved) {
            PreferenceStore *preferences = co_await PreferenceStore::getInstance();
            auto pending21 = preferences->setString("auth_user", toQ(saved->toJson().dump()));
            co_await std::move(pending21);
        }
        if (self) {
            setStatus("Fectched");
            notifyListeners();
        }
        co_return saved;
    } catch (const std::exception &e) {
        if (self) {
            setStatus("Failed");
            notifyListeners();
        }
        Logger::Log("UserState.updateUserProfile", QString::fromUtf8(e.what()));
        if (dynamic_cast<const GenericMessageException *>(&e))
            throw;
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> UserState::uploadProfilePicture(std::optional<QString> filePath,
                                                                    UserModel currentUser)
{
    QPointer<UserState> self = this;
    setStatus("Uploading");
    notifyListeners();
    try {
        if (!filePath || filePath->isEmpty())
            throw std::runtime_error("no picture picked");
        auto pending22 = FileService::upload(*filePath);
        const std::optional<QString> url = co_await std::move(pending22);
        if (!self)
            co_return url;
        UserModel picture;
        picture.id = currentUser.id;
        picture.profilePicture = url;
        auto pending23 = updateUserProfile(picture);
        co_await std::move(pending23);
        if (self) {
            setStatus("Fectched");
            notifyListeners();
        }
        co_return url;
    } catch (const std::exception &e) {
        if (self) {
            setStatus("Failed");
            notifyListeners();
        }
        Logger::Log("UserState.uploadProfilePicture", QString::fromUtf8(e.what()));
        co_return QString("");
    }
}
