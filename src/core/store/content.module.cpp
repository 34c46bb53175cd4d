#include "store/content.module.h"
#include "exceptions/connection_failed_exception.h"
#include "exceptions/generic_message_exception.h"
#include "services/content.service.h"
#include "utils/Logger.h"
#include "utils/clock.h"
#include <QPointer>

QCoro::Task<std::optional<ContentModel>> ContentState::getContentByID(qint64 id)
{
    const auto cached = m_contentCache.constFind(id);
    if (cached != m_contentCache.constEnd())
        co_return *cached;
    co_return co_await fetchContentByIDFromAPI(id, QString());
}

QCoro::Task<std::optional<ContentModel>> ContentState::fetchContentByIDFromAPI(qint64 id, QString action)
{
    QPointer<ContentState> self(this);
    setStatus(QStringLiteral("Fectching"));
    notifyListeners();
    QString failedStatus;
    try {
        std::optional<ContentModel> content = co_await ContentService::getContentByID(id, action);
        if (!self || !content)
            co_return content;
        // The first reply for an id stays: a later one (an exam attempt, say) is returned only.
        if (!m_contentCache.contains(id))
            m_contentCache.insert(id, *content);
        setStatus(QStringLiteral("Fectched"));
        notifyListeners();
        co_return content;
    } catch (const ConnectionFailedException &) {
        failedStatus = QStringLiteral("Connection Failed");
    } catch (const GenericMessageException &e) {
        Logger::Log(QStringLiteral("ContentState.getContentByID"), e.message);
        failedStatus = QStringLiteral("Failed");
    } catch (const std::exception &e) {
        Logger::Log(QStringLiteral("ContentState.getContentByID"), QString::fromUtf8(e.what()));
        failedStatus = QStringLiteral("Failed");
    } catch (...) {
        Logger::Log(QStringLiteral("ContentState.getContentByID"), QStringLiteral("unknown error"));
        failedStatus = QStringLiteral("Failed");
    }
    if (self) {
        setStatus(failedStatus);
        notifyListeners();
    }
    co_return std::nullopt;
}

QCoro::Task<QList<ContentModel>> ContentState::getUpcomingContnts()
{
    QPointer<ContentState> self(this);
    setStatus(QStringLiteral("Fectching"));
    notifyListeners();
    QString failedStatus;
    try {
        const QDateTime now = Clock::now();
        QList<ContentModel> contents = co_await ContentService::getUpcomingContent(now.addSecs(-30 * 60),
                                                                                   now.addSecs(48 * 3600));
        if (self) {
            setStatus(QStringLiteral("Fectched"));
            notifyListeners();
        }
        co_return contents;
    } catch (const ConnectionFailedException &) {
        failedStatus = QStringLiteral("Connection Failed");
    } catch (...) {
        failedStatus = QStringLiteral("Failed");
    }
    if (self) {
        setStatus(failedStatus);
        notifyListeners();
    }
    co_return QList<ContentModel>();
}
