#pragma once
#include "utils/json.h"
#include <QString>
#include <optional>

// The backend's installation-wide parameters. A default-made record (every field absent) is
// what callers get when nothing could be loaded.
struct SystemParameters
{
    std::optional<Json> theme; // decoded object of "Theme"
    std::optional<QString> privacyPolicyUrl;
    std::optional<QString> androidAppVersion;
    std::optional<QString> iosAppVersion;
    std::optional<QString> androidAppUpdateUrl;
    std::optional<QString> iosAppUpdateUrl;
    std::optional<QString> supportTicketsMenuLabel;

    // Reads the payload object. Throws when a known key holds a value of the wrong form.
    static SystemParameters parse(const Json &payload);
};

// One field of a backend-defined form. Its keys are read case-insensitively (the first of two
// keys that differ only in case wins); "properties" is a JSON text (or an object) decoded into
// an object whose own keys are kept as written.
struct RegistrationExtraField
{
    std::optional<QString> key;
    std::optional<QString> displayName;
    std::optional<QString> type;
    Json properties = Json::object();
    // The message collected when the field is required and left empty.
    std::optional<QString> error;
    // The text form of "isrequired": "true", "false", "null" when missing, or any value's text.
    QString isRequired = QStringLiteral("null");

    bool required() const { return isRequired.toLower() == u"true"; }

    // Reads one field object. Throws when it is not an object, when "key", "displayname",
    // "type" or "error" hold something other than a text, or when "properties" is not an object
    // (nor the JSON text of one).
    static RegistrationExtraField fromJson(const Json &json);
};
