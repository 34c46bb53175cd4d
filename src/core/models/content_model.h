#pragma once
#include "utils/dates.h"
#include "utils/json.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One content of a course: a folder ("directory"), a recorded video, study material, an exam or
// a live class. Every member may be absent; "any JSON value" members are null when absent.
struct ContentModel
{
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> type;
    std::optional<QString> viewBy;
    std::optional<bool> isContentAvailableForDemo;
    Json externalService;
    std::optional<DateTime> availableFrom;
    std::optional<DateTime> availableTo;
    std::optional<qint64> sequence;
    Json data;
    Json extraProperties;

    // Throws on a member of the wrong JSON type or a date that does not parse.
    static ContentModel fromJson(const Json &json);
    Json toJson() const;

    // `type` lower-cased ("" when absent): "directory", "recordedvideos", "studymaterial",
    // "exam" or "liveclass".
    QString kind() const;

    friend bool operator==(const ContentModel &, const ContentModel &) = default;
};

// The children of a directory's `data`: empty unless `data` is an object with `children`,
// which must then be an array of content objects (throws otherwise).
QList<ContentModel> mapDirectoryDatatoContentList(const Json &data);

// One record of a live class attendance: the content and user ids, "Present", "Online", the
// local time given (milliseconds, no zone), not late, not left early.
Json liveClassAttendanceRecord(const QString &contentId, const QString &userId, const QDateTime &now);
