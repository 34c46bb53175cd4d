#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <optional>

// Settings the app is given: from a settings file, overridden by LMS_* environment variables.
struct AppConfig
{
    QString apiBaseUrl;
    QString systemAccessToken;
    QString androidAppKey;
    QString iosAppKey;
    QString macosAppKey;
    QString windowsAppKey;
    QString officeViewerUrl;
    QString pdfViewerUrl;
    QString meetingDomain;
    QString meetingToken;
    QString platform;                        // android, ios, macos, windows, linux
    int requestTimeoutMs = 30000;            // a request fails when no byte arrives for this long
    int requestDeadlineMs = 60000;           // a request fails when it has not ended within this time
    qint64 maxReplyBytes = 64 * 1024 * 1024; // a longer reply is aborted, not buffered
    // Downloaded documents kept, in all (500 MB); past it the least recently used go first.
    qint64 documentCacheMaxBytes = 524288000;
    // One material saved for offline reading may be at most this long (1 GiB).
    qint64 savedMaterialMaxBytes = 1073741824;

    // Reads the file (if it exists) and the environment. On a missing or malformed required
    // setting returns nothing and sets *error to one line naming the setting.
    static std::optional<AppConfig> load(const QString &file, const QProcessEnvironment &env, QString *error);
    // Where the settings file is looked for when --config is not given.
    static QString defaultConfigFile();

    // The configuration in force for this run.
    static const AppConfig &current();
    static void setCurrent(const AppConfig &config);
};
