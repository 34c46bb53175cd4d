/*
 * Loads the upcoming contents, shows the live classes among them and exports those to a calendar
 * file. initializeState runs at the start and again on retry, and fills the list and the failure
 * flag from which loadState and liveClasses are worked out on each call.
 */
#include "content/upcoming_content_controller.h"
#include "components/session_watcher.h"
#include "content/calendar_export.h"
#include "store/content.module.h"
#include "store/statuses.h"
#include "utils/guarded.h"

UpcomingContentController::UpcomingContentController(QObject *parent)
    : ScreenController(parent), m_upcomingStore(new ContentState(this)), m_session(new SessionWatcher(this))
{
    connect(m_upcomingStore, &BaseState::changed, this, &ScreenController::changed);
}

ScreenController::LoadState UpcomingContentController::loadState() const
{
    // The order matters: the failure flag and the list say something about the request only once
    // the store has finished.
    if (m_upcomingStore->status() != Status::Fetched)
        return LoadState::Loading;
    if (m_failed)
        return LoadState::ConnectionFailed;
    // Empty refers to live classes, so a list holding only other kinds also counts as empty.
    return liveClasses().isEmpty() ? LoadState::Empty : LoadState::Loaded;
}

QVariantList UpcomingContentController::liveClasses() const
{
    QVariantList shown;
    for (const ContentModel &content : m_upcomingContents) {
        if (content.kind() == QLatin1String("liveclass"))
            shown.append(QVariant::fromValue(content));
    }
    return shown;
}

QCoro::Task<void> UpcomingContentController::initializeState()
{
    m_session->watch();
    // The store says "Fectched" after a failure too; the missing list is what tells them apart.
    const std::optional<QList<ContentModel>> contents =
        co_await guarded(this, [this] { return m_upcomingStore->getUpcomingContnts(); });
    // An empty list is a success and only a missing one is a failure.
    m_failed = !contents;
    m_upcomingContents = contents.value_or(QList<ContentModel>());
    // The members are set after the store's call has returned, so signals sent during it cannot
    // announce them.
    emit changed();
}

QCoro::Task<void> UpcomingContentController::exportListed()
{
    // A second press during an export is ignored.
    if (m_exporting)
        co_return;
    m_exporting = true;
    emit exportingChanged();
    // The classes are copied before the wait, so a retry that replaces the list meanwhile does not
    // alter this export.
    QList<ContentModel> listed;
    for (const QVariant &content : liveClasses())
        listed.append(content.value<ContentModel>());
    const QList<ContentModel> classes =
        co_await guarded(this, [&] { return CalendarExport::withJoiningAddresses(listed); });
    m_exporting = false;
    emit exportingChanged();
    CalendarExport::publish(classes, QStringLiteral("live-classes.ics"));
}
