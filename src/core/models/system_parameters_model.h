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
