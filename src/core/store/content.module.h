#pragma once
#include "models/content_model.h"
#include "store/base_state.h"
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <optional>

// Fetches contents by id and keeps each fetched content for the life of the store; also loads
// the upcoming contents. Operations never throw.
class ContentState : public BaseState
{
    Q_OBJECT
public:
    explicit ContentState(QObject *parent = nullptr) : BaseState(Status::None, parent) {}

    // The cached content without a request or notification, else fetchContentByIDFromAPI(id).
    QCoro::Task<std::optional<ContentModel>> getContentByID(qint64 id);
    // Always asks the backend; an entry already cached for the id is kept.
    QCoro::Task<std::optional<ContentModel>> fetchContentByIDFromAPI(qint64 id, QString action = {});
    // The contents from 30 minutes before now to 48 hours after now; nothing when they could not
    // be had. Either way the status ends "Fectched".
    QCoro::Task<std::optional<QList<ContentModel>>> getUpcomingContnts();
    // Passes the records to the backend; the store's state and status stay as they are.
    QCoro::Task<std::optional<Json>> markLiveClassAttendance(Json records);

    const QHash<qint64, ContentModel> &contentCache() const { return m_contentCache; }
    // Changes whenever the cache gains or loses an entry (an entry itself never changes): what
    // was read from the cache at one revision holds as long as the revision is the same.
    quint64 contentCacheRevision() const { return m_cacheRevision; }
    // Pull-to-refresh forgets every content; a refetch of one content forgets that one first.
    void clearContentCache()
    {
        m_contentCache.clear();
        ++m_cacheRevision;
    }
    void removeCachedContent(qint64 id)
    {
        m_contentCache.remove(id);
        ++m_cacheRevision;
    }

private:
    QHash<qint64, ContentModel> m_contentCache;
    quint64 m_cacheRevision = 0;
};
