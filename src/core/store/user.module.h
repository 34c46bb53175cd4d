#pragma once
#include "models/user_model.h"
#include "store/base_state.h"
#include "store/statuses.h"
#include <QCoroTask>
#include <optional>

// Saves the profile and the profile picture. The signed-in user itself is AuthState::user().
class UserState : public BaseState
{
    Q_OBJECT
public:
    explicit UserState(QObject *parent = nullptr) : BaseState(Status::None, parent) {}

    // Saves `user`, reads the profile back and stores it as the session copy. Passes a
    // GenericMessageException on; other failures give nothing.
    QCoro::Task<std::optional<UserModel>> updateUserProfile(UserModel user);
    // Uploads the picture and saves it as the user's profile picture: the picture URL, or ""
    // on any failure. No file (the picker was cancelled) is a failure.
    QCoro::Task<std::optional<QString>> uploadProfilePicture(std::optional<QString> filePath, UserModel currentUser);
};
