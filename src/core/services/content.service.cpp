/*
 * Builds the content addresses and bodies, sends them and turns the replies into models. Addresses
 * and options are prepared in the plain public functions, then passed by value to a coroutine that
 * waits for the reply. Every request runs under logged() with OnFailure::Absent, so the coroutines
 * can let exceptions escape instead of catching them. A single content is fetched as raw text,
 * which allows a large one to be decoded away from the calling thread.
 */
#include "services/content.service.h"
#include "exceptions/generic_message_exception.h"
#include "net/api.h"
#include "services/service_call.h"
#include "utils/Logger.h"
#include "utils/dates.h"
#include "utils/device_platform.h"
#include "utils/worker.h"
#include <QUrl>

namespace {
QString queryValue(const QString &value)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(value));
}

// Made outside the coroutines (the rule at ApiCallOptions).
// The payload of a decoded reply, when it has one and no error; it points into `reply`.
const Json *payloadOf(const Json &reply)
{
    // A "payload" that is JSON null still counts as present: the result is then a pointer to that
    // null, not nullptr.
    if (!reply.is_object() || reply.contains("error") || !reply.contains("payload"))
        return nullptr;
    return &reply.at("payload");
}

// The content a reply's text holds: its payload's record, nothing for a reply without one.
std::optional<ContentModel> contentOfReply(const QByteArray &text)
{
    // The decoded reply has to stay alive until fromJson() is done, because payload points into
    // it.
    const Json reply = parseJson(std::string_view(text.constData(), std::size_t(text.size())));
    if (const Json *payload = payloadOf(reply))
        return ContentModel::fromJson(*payload);
    return std::nullopt;
}

// Shorter replies are read where they arrive.
constexpr qsizetype kWorkerReadBytes = 64 * 1024;

QCoro::Task<std::optional<ContentModel>> contentWork(QString url)
{
    auto request = APIHelper::makeAPICallForText(url, ApiCallOptions::authorized());
    std::optional<QByteArray> text = co_await std::move(request);
    if (!text)
        co_return std::nullopt;
    // The limit is 65536 bytes: a reply of 65535 is decoded right here, one of 65536 goes to the
    // worker.
    if (text->size() < kWorkerReadBytes)
        co_return contentOfReply(*text);
    // A chapter can hold thousands of contents and arrives while the course is in use: its text
    // is decoded and read into the record on a worker thread.
    auto reading = onWorker([text = std::move(*text)] { return contentOfReply(text); });
    // The lambda owns the bytes, since they were moved into it; text must not be read after that
    // point.
    co_return co_await std::move(reading);
}

QCoro::Task<std::optional<QList<ContentModel>>> upcomingWork(QString url)
{
    const auto reply = co_await APIHelper::makeAPICall(url, ApiCallOptions::authorized());
    QList<ContentModel> contents;
    // Without a reply or a payload the list stays empty, which is a valid answer and differs from
    // nothing.
    if (const Json *payload = reply ? payloadOf(*reply) : nullptr) {
        // get_ref() throws when the payload is not an array, and no element is caught on its own,
        // so one exception gives up the whole list.
        for (const Json &element : payload->get_ref<const Json::array_t &>())
            contents.append(ContentModel::fromJson(element));
    }
    co_return contents;
}

QCoro::Task<bool> sendWork(QString url, ApiCallOptions options)
{
    // The reply is not looked at: true means that the call ended without an exception.
    co_await APIHelper::makeAPICall(url, options);
    co_return true;
}
} // namespace

QString ContentService::contentUrl(qint64 id, const QString &action)
{
    const QString base = APIHelper::url("/content/" + APIHelper::pathSegment(QString::number(id)));
    // Only these two actions reach the address, so they can be appended without encoding. Any
    // other action, the empty default included, is dropped in favour of the platform: id 42 gives
    // "/content/42?Platform=..." after the base address.
    if (action == QLatin1String("attempt_test") || action == QLatin1String("view_testwise_report"))
        return base + "?action=" + action;
    return base + "?Platform=" + queryValue(DevicePlatform::CurrentPlatform());
}

QCoro::Task<std::optional<ContentModel>> ContentService::getContentByID(qint64 id, QString action)
{
    return logged("ContentService.ContentModel", OnFailure::Absent, contentWork(contentUrl(id, action)));
}

QCoro::Task<std::optional<QList<ContentModel>>> ContentService::getUpcomingContent(QDateTime start, QDateTime end)
{
    // Both ends are converted to local time first: at UTC+2 a start of 20:00 UTC is sent as 22:00.
    const QString url = APIHelper::url("/content/upcoming")
        + "?StartDate=" + queryValue(Dates::toText(DateTime(start.toLocalTime())))
        + "&EndDate=" + queryValue(Dates::toText(DateTime(end.toLocalTime())));
    return logged("ContentService.getUpcomingContent", OnFailure::Absent, upcomingWork(url));
}

Json ContentService::playbackLogBody(const QString &playbackId, const Json &played, qint64 currentSecond)
{
    // The position is sent as text with a fixed fraction, not as a number: second 75 becomes
    // "75.00".
    return {{"playbackID", playbackId.toStdString()},
            {"played", played},
            {"currentPlaybackTimeInSeconds", QString::number(currentSecond).append(".00").toStdString()}};
}

QCoro::Task<bool> ContentService::logRecordedVideo(QString logsUrl, QString playbackId, Json played,
                                                   qint64 currentSecond)
{
    const ApiCallOptions options =
        ApiCallOptions::post(QString::fromStdString(playbackLogBody(playbackId, played, currentSecond).dump()));
    return logged("ContentService.logRecordedVideo", OnFailure::Absent, sendWork(logsUrl, options));
}

QCoro::Task<std::optional<Json>> ContentService::markLiveClassAttendance(Json records)
{
    const ApiCallOptions options = ApiCallOptions::post(QString::fromStdString(records.dump()));
    // No coroutine of its own is needed, because the decoded reply is the result as it stands.
    return logged("ContentService.markLiveClassAttendance", OnFailure::Absent,
                  APIHelper::makeAPICall(APIHelper::url("/LiveClassAttendance/Mark"), options));
}
