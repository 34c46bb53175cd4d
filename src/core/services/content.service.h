#pragma once
#include "models/content_model.h"
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The content requests. Stateless; neither operation throws: failures are logged and turned
// into "nothing" / an empty list.
class ContentService
{
public:
    // GET /content/<id>?Platform=<platform>, or ?action=attempt_test / ?action=view_testwise_report.
    static QCoro::Task<std::optional<ContentModel>> getContentByID(qint64 id, QString action = {});
    // GET /content/upcoming?StartDate=<local start>&EndDate=<local end>; nothing when the call
    // fails or the list cannot be read, an empty list when the backend sends none.
    static QCoro::Task<std::optional<QList<ContentModel>>> getUpcomingContent(QDateTime start, QDateTime end);
    // POST /LiveClassAttendance/Mark with the attendance records as a JSON array; the decoded
    // reply, or nothing when the call fails.
    static QCoro::Task<std::optional<Json>> markLiveClassAttendance(Json records);
    // POST of the played ranges to the logs address as it stands (no base address prepended):
    // {"playbackID", "played", "currentPlaybackTimeInSeconds": "N.00"}. True when the call went
    // through; false (and a debug line) when it failed.
    static QCoro::Task<bool> logRecordedVideo(QString logsUrl, QString playbackId, Json played, qint64 currentSecond);
    static Json playbackLogBody(const QString &playbackId, const Json &played, qint64 currentSecond);

    // The address getContentByID asks.
    static QString contentUrl(qint64 id, const QString &action);
};
