/*
 * Converts a user record between backend JSON and the struct, one key at a time, so a new field
 * has to be added to both directions to survive a save and reload.
 */
#include "models/user_model.h"
#include "models/json_fields.h"

UserModel UserModel::fromJson(const Json &json)
{
    // Rejects null, arrays and plain values with std::invalid_argument, which a handler for
    // Json::exception alone does not catch.
    if (!json.is_object())
        throw std::invalid_argument("user record is not a JSON object");
    UserModel u;
    u.id = optString(json, "id");
    u.username = optString(json, "username");
    u.firstName = optString(json, "firstName");
    u.lastName = optString(json, "lastName");
    u.email = optString(json, "email");
    u.mobile = optString(json, "phone");
    // A copy written by toJson has no "phone", so this fallback is what restores the number from
    // it; when both keys give a value, "phone" wins.
    if (!u.mobile)
        u.mobile = optString(json, "mobile");
    u.role = optString(json, "role");
    u.status = optString(json, "status");
    u.city = optString(json, "city");
    u.countryCode = optString(json, "countryCode");
    u.profilePicture = optString(json, "profilePicture");
    u.extraProperties = optString(json, "extraProperties");
    // Comes back absent when the record was written by toJson, even if the original user had
    // variants.
    u.productVariants = JsonFields::optList<ProductVariantModel>(json, "productVariants");
    return u;
}

Json UserModel::toJson() const
{
    Json json = Json::object();
    json["id"] = optToJson(id);
    json["username"] = optToJson(username);
    json["firstName"] = optToJson(firstName);
    json["lastName"] = optToJson(lastName);
    json["email"] = optToJson(email);
    json["mobile"] = optToJson(mobile);
    json["role"] = optToJson(role);
    json["status"] = optToJson(status);
    json["city"] = optToJson(city);
    json["countryCode"] = optToJson(countryCode);
    json["profilePicture"] = optToJson(profilePicture);
    json["extraProperties"] = optToJson(extraProperties);
    return json;
}
