/*
 * Builds the app's settings from an ini file and environment variables and holds the set in force.
 * Text settings are filled from a table, then the required ones are checked, and the numbers are
 * read and checked last. The first setting that fails ends the load with one line of explanation.
 * A loaded configuration takes effect only once it is passed to setCurrent().
 */
#include "utils/app_config.h"
#include "utils/address_policy.h"
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {
// Holds the struct's defaults until setCurrent() is called, so the API base is empty before that.
AppConfig g_current;

// Ties one text setting to its key in the file, its environment variable and the AppConfig member
// that receives it. A new text setting needs a row in the table below to be read.
struct Field
{
    const char *fileKey;
    const char *envKey;
    QString AppConfig::*member;
};

const Field kFields[] = {
    {"apiBaseUrl", "LMS_API_BASE_URL", &AppConfig::apiBaseUrl},
    {"systemAccessToken", "LMS_SYSTEM_ACCESS_TOKEN", &AppConfig::systemAccessToken},
    {"androidAppKey", "LMS_ANDROID_APP_KEY", &AppConfig::androidAppKey},
    {"iosAppKey", "LMS_IOS_APP_KEY", &AppConfig::iosAppKey},
    {"macosAppKey", "LMS_MACOS_APP_KEY", &AppConfig::macosAppKey},
    {"windowsAppKey", "LMS_WINDOWS_APP_KEY", &AppConfig::windowsAppKey},
    {"officeViewerUrl", "LMS_OFFICE_VIEWER_URL", &AppConfig::officeViewerUrl},
    {"pdfViewerUrl", "LMS_PDF_VIEWER_URL", &AppConfig::pdfViewerUrl},
    {"meetingDomain", "LMS_MEETING_DOMAIN", &AppConfig::meetingDomain},
    {"meetingToken", "LMS_MEETING_TOKEN", &AppConfig::meetingToken},
    {"platform", "LMS_PLATFORM", &AppConfig::platform},
};

QString buildPlatform()
{
#if defined(Q_OS_ANDROID)
    return "android";
#elif defined(Q_OS_IOS)
    return "ios";
#elif defined(Q_OS_MACOS)
    return "macos";
#elif defined(Q_OS_WIN)
    return "windows";
#else
    return "linux";
#endif
}
} // namespace

QString AppConfig::defaultConfigFile()
{
    // The generic location does not include the application's name, so the app's own subfolder is
    // added here.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("quillbrook-lms/config.ini");
}

std::optional<AppConfig> AppConfig::load(const QString &file, const QProcessEnvironment &env, QString *error)
{
    AppConfig config;
    std::optional<QSettings> settings;
    // A file that does not exist is no error: the environment alone can supply everything.
    if (!file.isEmpty() && QFileInfo::exists(file))
        settings.emplace(file, QSettings::IniFormat);
    for (const Field &f : kFields) {
        if (settings)
            config.*f.member = settings->value(f.fileKey).toString();
        // Read after the file so that it wins. A variable that is set but empty also counts and
        // clears the file's value.
        if (env.contains(f.envKey))
            config.*f.member = env.value(f.envKey);
    }
    // Leaves the struct's default in place when neither source names the key. Text that is not a
    // whole number converts to 0 and so fails the final test. With 45000 in the file and 10000 in
    // the environment the result is 10000; with "abc" in the environment the load fails.
    auto readNumber = [&](const char *fileKey, const char *envKey, auto &member) {
        if (settings && settings->contains(fileKey))
            member = settings->value(fileKey).toLongLong();
        if (env.contains(envKey))
            member = env.value(envKey).toLongLong();
        return member > 0;
    };

    // Returning std::nullopt from here lets each check report its line and leave load() in one
    // statement; a null `error` is allowed.
    auto fail = [&](const QString &line) {
        if (error)
            *error = line;
        return std::nullopt;
    };
    // Strict mode makes a malformed address invalid instead of letting Qt repair it.
    const QUrl base(config.apiBaseUrl, QUrl::StrictMode);
    if (config.apiBaseUrl.isEmpty())
        return fail("Setting apiBaseUrl (LMS_API_BASE_URL) is missing.");
    if (!base.isValid() || (base.scheme() != "https" && base.scheme() != "http") || base.host().isEmpty())
        return fail("Setting apiBaseUrl (LMS_API_BASE_URL) must start with https:// or http:// and name a host.");
    // Tokens and passwords travel in every request: in the clear only to this machine.
    if (base.scheme() == "http" && !AddressPolicy::isLoopbackHost(base.host()))
        return fail("Setting apiBaseUrl (LMS_API_BASE_URL) must use https:// (http:// only for this machine).");
    if (config.apiBaseUrl.endsWith('/'))
        return fail("Setting apiBaseUrl (LMS_API_BASE_URL) must not end with \"/\".");
    if (config.systemAccessToken.isEmpty())
        return fail("Setting systemAccessToken (LMS_SYSTEM_ACCESS_TOKEN) is missing.");
    // Filled in before the list check below, so an unset platform takes the build's own name. A
    // value that was given may differ from the build, for example "ios" on a Linux machine.
    if (config.platform.isEmpty())
        config.platform = buildPlatform();
    static const QStringList platforms{"android", "ios", "macos", "windows", "linux"};
    if (!platforms.contains(config.platform))
        return fail("Setting platform (LMS_PLATFORM) must be one of android, ios, macos, windows, linux.");
    if (!readNumber("requestTimeoutMs", "LMS_REQUEST_TIMEOUT_MS", config.requestTimeoutMs))
        return fail("Setting requestTimeoutMs (LMS_REQUEST_TIMEOUT_MS) must be a positive number.");
    if (!readNumber("requestDeadlineMs", "LMS_REQUEST_DEADLINE_MS", config.requestDeadlineMs))
        return fail("Setting requestDeadlineMs (LMS_REQUEST_DEADLINE_MS) must be a positive number.");
    if (!readNumber("maxReplyBytes", "LMS_MAX_REPLY_BYTES", config.maxReplyBytes))
        return fail("Setting maxReplyBytes (LMS_MAX_REPLY_BYTES) must be a positive number.");
    if (!readNumber("documentCacheMaxBytes", "LMS_DOCUMENT_CACHE_MAX_BYTES", config.documentCacheMaxBytes))
        return fail("Setting documentCacheMaxBytes (LMS_DOCUMENT_CACHE_MAX_BYTES) must be a positive number.");
    if (!readNumber("savedMaterialMaxBytes", "LMS_SAVED_MATERIAL_MAX_BYTES", config.savedMaterialMaxBytes))
        return fail("Setting savedMaterialMaxBytes (LMS_SAVED_MATERIAL_MAX_BYTES) must be a positive number.");
    return config;
}

const AppConfig &AppConfig::current()
{
    // The reference is to the one global object, so a later setCurrent() changes what its holders
    // read; copy the values that must stay the same.
    return g_current;
}
void AppConfig::setCurrent(const AppConfig &config)
{
    g_current = config;
}
