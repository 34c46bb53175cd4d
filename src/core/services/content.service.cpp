#include "services/content.service.h"
#include "exceptions/generic_message_exception.h"
#include "net/api.h"
#include "utils/Logger.h"
#include "utils/dates.h"
#include "utils/device_platform.h"
#include <QUrl>

namespace {
QString queryValue(const QString &value)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(value));
}

void logFailure(const QString &label, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const GenericMessageException &e) {
        Logger::Log(label, e.message);
        Logger::Log(label, QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        Logger::Log(label, QString::fromUtf8(e.what()));
    } catch (...) {
        Logger::Log(label, QStringLiteral("unknown error"));
    }
}

// Made outside the coroutines (the rule at ApiCallOptions).
// The payload of a decoded reply, when it has one and no error.
std::optional<Json> payloadOf(const std::optional<Json> &reply)
{
    if (!reply || !reply->is_object() || reply->contains("error") || !reply->contains("payload"))
        return std::nullopt;
    return reply->at("payload");
}
} // namespace

QString ContentService::contentUrl(qint64 id, const QString &action)
{
    const QString base = APIHelper::url("/content/" + APIHelper::pathSegment(QString::number(id)));
    if (action == QLatin1String("attempt_test") || action == QLatin1String("view_testwise_report"))
        return base + "?action=" + action;
    return base + "?Platform=" + queryValue(DevicePlatform::CurrentPlatform());
}

QCoro::Task<std::optional<ContentModel>> ContentService::getContentByID(qint64 id, QString action)
{
    std::exception_ptr failure;
    try {
        // A chapter can hold thousands of contents and arrives while the course is in use.
        ApiCallOptions options = ApiCallOptions::authorized();
        options.readOnWorker = true;
        const auto reply = co_await APIHelper::makeAPICall(contentUrl(id, action), options);
        if (const auto payload = payloadOf(reply))
            co_return ContentModel::fromJson(*payload);
        co_return std::nullopt;
    } catch (...) {
        failure = std::current_exception();
    }
    logFailure(QStringLiteral("ContentService.ContentModel"), failure);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<ContentModel>>> ContentService::getUpcomingContent(QDateTime start, QDateTime end)
{
    const QString url = APIHelper::url("/content/upcoming")
        + "?StartDate=" + queryValue(Dates::toText(DateTime(start.toLocalTime())))
        + "&EndDate=" + queryValue(Dates::toText(DateTime(end.toLocalTime())));
    std::exception_ptr failure;
    try {
        const auto reply = co_await APIHelper::makeAPICall(url, ApiCallOptions::authorized());
        QList<ContentModel> contents;
        if (const auto payload = payloadOf(reply)) {
            for (const Json &element : payload->get_ref<const Json::array_t &>())
                contents.append(ContentModel::fromJson(element));
        }
        co_return contents;
    } catch (...) {
        failure = std::current_exception();
    }
    logFailure(QStringLiteral("ContentService.getUpcomingContent"), failure);
    co_return std::nullopt;
}

Json ContentService::playbackLogBody(const QString &playbackId, const Json &played, qint64 currentSecond)
{
    return {{"playbackID", playbackId.toStdString()},
            {"played", played},
            {"currentPlaybackTimeInSeconds", QString::number(currentSecond).append(".00").toStdString()}};
}

QCoro::Task<bool> ContentService::logRecordedVideo(QString logsUrl, QString playbackId, Json played,
                                                   qint64 currentSecond)
{
    const ApiCallOptions options =
        ApiCallOptions::post(QString::fromStdString(playbackLogBody(playbackId, played, currentSecond).dump()));
    std::exception_ptr failure;
    try {
        co_await APIHelper::makeAPICall(logsUrl, options);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    logFailure(QStringLiteral("ContentService.logRecordedVideo"), failure);
    co_return false;
}

QCoro::Task<std::optional<Json>> ContentService::markLiveClassAttendance(Json records)
{
    const ApiCallOptions options = ApiCallOptions::post(QString::fromStdString(records.dump()));
    std::exception_ptr failure;
    try {
        co_return co_await APIHelper::makeAPICall(APIHelper::url("/LiveClassAttendance/Mark"), options);
    } catch (...) {
        failure = std::current_exception();
    }
    logFailure(QStringLiteral("ContentService.markLiveClassAttendance"), failure);
    co_return std::nullopt;
}
