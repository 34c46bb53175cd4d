/*
 * Turns a sign-in payload into a model, leaving the nested user to UserModel.
 */
#include "models/auth_model.h"
#include "models/json_fields.h"

AuthModel AuthModel::parse(const Json &payload)
{
    if (!payload.is_object())
        throw std::invalid_argument("sign-in payload is not a JSON object");
    AuthModel model;
    // Set before any member is read, so an empty object counts as success too.
    model.isSuccess = true;
    model.deviceToken = optString(payload, "deviceToken");
    model.token = optString(payload, "token");
    if (const Json *user = JsonFields::find(payload, "user"))
        model.user = UserModel::fromJson(*user);
    return model;
}
