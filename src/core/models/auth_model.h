#pragma once
#include "models/user_model.h"
#include "utils/json.h"
#include <optional>

// A sign-in reply.
struct AuthModel
{
    bool isSuccess = false; // the reply had "payload"
    std::optional<QString> token;
    std::optional<QString> deviceToken;
    std::optional<UserModel> user;

    // Reads the payload object; throws when a member has the wrong JSON type.
    static AuthModel parse(const Json &payload);
};
