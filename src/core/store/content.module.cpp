/*
 * Loads contents through ContentService and keeps those fetched by id in a cache. The two loads
 * set Fetching, notify, await the service and then report Fetched or pass the exception to fail().
 * A QPointer guards the members, since the store may be destroyed during the await.
 */
#include "store/content.module.h"
#include "exceptions/connection_failed_exception.h"
#include "exceptions/generic_message_exception.h"
#include "services/content.service.h"
#include "store/statuses.h"
#include "utils/Logger.h"
#include "utils/clock.h"
#include <QPointer>

QCoro::Task<std::optional<ContentModel>> ContentState::getContentByID(qint64 id)
{
    const auto cached = m_contentCache.constFind(id);
    // A hit returns at once, with no status change and no notification.
    if (cached != m_contentCache.constEnd())
        co_return *cached;
    co_return co_await fetchContentByIDFromAPI(id, QString());
}

QCoro::Task<std::optional<ContentModel>> ContentState::fetchContentByIDFromAPI(qint64 id, QString action)
{
    QPointer<ContentState> self(this);
    setStatus(Status::Fetching);
    notifyListeners();
    std::exception_ptr failure;
    try {
        std::optional<ContentModel> content = co_await ContentService::getContentByID(id, action);
        if (!self || !content)
            co_return content;
        // The first reply for an id stays: a later one (an exam attempt, say) is returned only.
        if (!m_contentCache.contains(id)) {
            // The revision rises only when an entry is added, so a repeated fetch of the same id
            // leaves it unchanged.
            m_contentCache.insert(id, *content);
            ++m_cacheRevision;
        }
        setStatus(Status::Fetched);
        notifyListeners();
        co_return content;
    } catch (...) {
        failure = std::current_exception();
    }
    // Without the store there is no status to set, so the failure is dropped and the caller gets
    // nothing.
    if (self)
        fail(failure, QStringLiteral("ContentState.getContentByID"));
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<ContentModel>>> ContentState::getUpcomingContnts()
{
    QPointer<ContentState> self(this);
    setStatus(Status::Fetching);
    notifyListeners();
    std::exception_ptr failure;
    try {
        // Read once, so both ends of the window share one moment: at 12:00 it runs from 11:30 to
        // 12:00 two days later.
        const QDateTime now = Clock::now();
        std::optional<QList<ContentModel>> contents =
            co_await ContentService::getUpcomingContent(now.addSecs(-30 * 60), now.addSecs(48 * 3600));
        if (self) {
            setStatus(Status::Fetched);
            notifyListeners();
        }
        co_return contents;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        fail(failure, QStringLiteral("ContentState.getUpcomingContnts"));
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> ContentState::markLiveClassAttendance(Json records)
{
    // Does not touch the status or catch anything, so a failure thrown by the service reaches the
    // caller.
    co_return co_await ContentService::markLiveClassAttendance(std::move(records));
}
