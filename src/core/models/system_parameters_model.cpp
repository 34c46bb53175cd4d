/*
 * Reads the system parameters and the descriptions of registration form fields, where some members
 * hold JSON text inside JSON. The helpers tell a missing member from one of the wrong form and
 * throw for the latter, so a caller gets a complete result or an exception.
 */
#include "models/system_parameters_model.h"
#include <stdexcept>

namespace {

// A key that must hold a text when present (null is a wrong form).
std::optional<std::string> requiredText(const Json &payload, const char *key)
{
    auto it = payload.find(key);
    if (it == payload.end())
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument(std::string(key) + " is not a text");
    return it->get<std::string>();
}

// A text holding the JSON text of an object or of null.
std::optional<Json> jsonTextObject(const Json &payload, const char *key)
{
    const std::optional<std::string> text = requiredText(payload, key);
    if (!text)
        return std::nullopt;
    Json decoded = parseJson(*text);
    // The text "null" counts as no value, the text "[]" throws below, and a bare JSON null has
    // already thrown in requiredText.
    if (decoded.is_null())
        return std::nullopt;
    if (!decoded.is_object())
        throw std::invalid_argument(std::string(key) + " does not hold a JSON object");
    return decoded;
}

} // namespace

SystemParameters SystemParameters::parse(const Json &payload)
{
    if (!payload.is_object())
        throw std::invalid_argument("system parameters are not a JSON object");
    SystemParameters p;
    // The result is dropped, but the call still matters: a member of the wrong form makes the
    // whole parse fail.
    jsonTextObject(payload, "Banners");
    optString(payload, "FaviconPath");
    optString(payload, "LogoPath");
    if (auto minutes = requiredText(payload, "NextDeviceResetAfterMin"))
        (void)toQ(*minutes).toInt(); // a text that is no number is accepted
    jsonTextObject(payload, "TenantInfo");
    // Kept in decoded form, so users of the theme need not parse its text again.
    p.theme = jsonTextObject(payload, "Theme");
    p.privacyPolicyUrl = optString(payload, "PrivacyPolicyUrl");
    p.androidAppVersion = optString(payload, "AndroidAppVersion");
    p.iosAppVersion = optString(payload, "IOSAppVersion");
    p.androidAppUpdateUrl = optString(payload, "AndroidAppUpdateUrl");
    p.iosAppUpdateUrl = optString(payload, "IOSAppUpdateUrl");
    p.supportTicketsMenuLabel = optString(payload, "SupportTicketsMenuLabel");
    return p;
}

namespace {

// More lenient than requiredText: null counts as missing here.
std::optional<QString> fieldText(const Json &fields, const char *key)
{
    auto it = fields.find(key);
    if (it == fields.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument(std::string(key) + " is not a text");
    return toQ(it->get<std::string>());
}

} // namespace

RegistrationExtraField RegistrationExtraField::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("a form field is not a JSON object");
    // Keys are matched in any letter case through a lower-cased copy, so the lookups below must
    // use lower-case names. If "DisplayName" and "displayName" both occur, the first one met in
    // the iteration wins.
    Json lowered = Json::object();
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string key = toStd(toQ(it.key()).toLower());
        if (!lowered.contains(key))
            lowered[key] = it.value();
    }
    RegistrationExtraField field;
    field.key = fieldText(lowered, "key");
    field.displayName = fieldText(lowered, "displayname");
    field.type = fieldText(lowered, "type");
    field.error = fieldText(lowered, "error");
    auto required = lowered.find("isrequired");
    // Takes a value of any JSON type in its text form; only a missing key leaves the field at its
    // default.
    if (required != lowered.end())
        field.isRequired = jsonTextForm(*required);
    auto properties = lowered.find("properties");
    if (properties != lowered.end() && !properties->is_null()) {
        // Accepts an object or a text holding one. The text "null" gives an empty object, while a
        // JSON null skips this block and leaves the default.
        Json decoded = properties->is_string() ? parseJson(properties->get<std::string>()) : *properties;
        if (decoded.is_null())
            decoded = Json::object();
        if (!decoded.is_object())
            throw std::invalid_argument("properties does not hold a JSON object");
        field.properties = std::move(decoded);
    }
    return field;
}
