/*
 * Runs the course screen online and from a saved outline. Online, the course, its tabs and its
 * opened chapters are fetched through the stores, and what arrives is also handed to OutlineCache;
 * when the connection fails, showSavedCopy() loads that outline and m_offline switches later reads
 * to it. initialize() must come first, since it fetches the shared states. Chapter rows are built
 * from cached contents, partly on a worker, and remembered for one cache revision. Counters and
 * revisions noted before a wait decide whether its result may still be shown.
 */
#include "course_detail/course_detail_controller.h"
#include "components/session_watcher.h"
#include "components/toaster.h"
#include "router/navigator.h"
#include "store/auth.module.h"
#include "store/content.module.h"
#include "store/course_list_model.h"
#include "store/outline_cache.h"
#include "store/saved_materials.h"
#include "store/statuses.h"
#include "store/store_registry.h"
#include "utils/Logger.h"
#include "utils/guarded.h"
#include "utils/worker.h"
#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

QString trainersText(const QList<UserModel> &trainers)
{
    if (trainers.isEmpty())
        return {};
    const auto name = [](const UserModel &u) {
        return u.firstName.value_or(QString()) + ' ' + u.lastName.value_or(QString());
    };
    QString text = name(trainers[0]) + ' ';
    // A free function has no tr(), so the class name is given as the translation context. The
    // number counts all trainers, the named one included.
    if (trainers.size() >= 3)
        text += QCoreApplication::translate("CourseDetailController", "%1 and more").arg(trainers.size());
    else if (trainers.size() == 2)
        text += QCoreApplication::translate("CourseDetailController", "and %1").arg(name(trainers[1]));
    return text;
}

CourseDetailController::CourseDetailController(QObject *parent)
    : ScreenController(parent), m_variantState(new ProductVariantState(this)), m_session(new SessionWatcher(this))
{}

void CourseDetailController::setArgument(const QVariant &argument)
{
    m_argumentCourse.reset();
    m_argumentId.clear();
    // A course record supplies both the header and the id; a value of another type is read as the
    // id text.
    if (argument.metaType() == QMetaType::fromType<ProductVariantModel>()) {
        m_argumentCourse = argument.value<ProductVariantModel>();
        m_argumentId = m_argumentCourse->productVariantID.value_or(QString());
    } else {
        m_argumentId = argument.toString().trimmed();
    }
    // Fills the header only while no course is loaded, so a new argument does not replace one.
    if (!m_productVariant)
        m_productVariant = m_argumentCourse;
    ScreenController::setArgument(argument);
    emit headerChanged();
}

QCoro::Task<void> CourseDetailController::initialize()
{
    StoreRegistry &registry = StoreRegistry::instance();
    m_auth = registry.authState();
    m_content = registry.contentState();
    m_auth->checkIsAuthenticated();
    m_session->watch();
    connect(m_variantState, &BaseState::changed, this, &CourseDetailController::onVariantChanged, Qt::UniqueConnection);

    // The code after this wait uses members without checking that the screen still exists; it
    // leaves that to guarded(), so a plain co_await would not do here.
    const std::optional<ProductVariantModel> course =
        co_await guarded(this, [this] { return m_variantState->getProductVariantByID(m_argumentId); });
    // Tested before the answer is used, so a failed connection does not wipe the course already
    // shown.
    if (m_variantState->status() == Status::ConnectionFailed) {
        co_await showSavedCopy();
        co_return;
    }
    // The backend answered again: contents() must go back to the live cache, and the saved
    // contents are no longer needed.
    if (m_offline) {
        m_offline = false;
        m_savedContents.clear();
    }
    if (course)
        OutlineCache::instance().keepCourse(m_argumentId, *course);
    m_productVariant = course;
    emit headerChanged();
    emit changed();
    // Not awaited, so the trainers are requested while the first tab is still loading.
    if (course && course->productVariantItems && !course->productVariantItems->isEmpty())
        selectTabContentByIndex(0);
    m_variantState->loadTrainersByIDs(trainerIds());
}

QCoro::Task<void> CourseDetailController::showSavedCopy()
{
    if (m_offline)
        co_return; // a Retry that failed again: the saved copy stays
    std::optional<OutlineCache::Outline> saved =
        co_await guarded(this, [this] { return OutlineCache::instance().load(m_argumentId); });
    // The status is read again because another attempt may have changed it while the outline was
    // loading; the saved copy must not cover a newer result.
    if (!saved || m_variantState->status() != Status::ConnectionFailed)
        co_return;
    // Set before the tab is selected, since selectTabContentByIndex() picks its source by this
    // flag.
    m_offline = true;
    m_savedAt = saved->savedAt;
    m_savedContents = std::move(saved->contents);
    m_productVariant = std::move(saved->course);
    emit headerChanged();
    emit changed();
    if (m_productVariant->productVariantItems && !m_productVariant->productVariantItems->isEmpty())
        co_await selectTabContentByIndex(0);
}

QString CourseDetailController::offlineText() const
{
    return m_offline
        ? tr("Offline — saved copy from %1").arg(QLocale().toString(m_savedAt.toLocalTime(), QLocale::ShortFormat))
        : QString();
}

void CourseDetailController::showNeedsConnection()
{
    CustomToast::ShowMessage(tr("This needs a connection"));
}

bool CourseDetailController::isSavedOffline(const QVariant &content) const
{
    const std::optional<QString> id = content.value<ContentModel>().id;
    return id && StoreRegistry::instance().savedMaterials()->isSaved(*id);
}

// The reference is to a live container that a fetch, a reload or a return online can change, so it
// should not be kept across a wait. Before initialize() has run there is no content state, and the
// saved contents, empty at first, stand in.
const QHash<qint64, ContentModel> &CourseDetailController::contents() const
{
    return m_offline || !m_content ? m_savedContents : m_content->contentCache();
}

Json CourseDetailController::trainerIds() const
{
    if (!m_productVariant || !m_productVariant->properties.is_object()
        || !m_productVariant->properties.contains("trainers"))
        return Json::array();
    const Json &member = m_productVariant->properties["trainers"];
    try {
        // Accepts an array or text holding one, so [1,2] and "[1,2]" give the same ids; other
        // shapes end as an empty array.
        const Json ids = member.is_string() ? parseJson(member.get<std::string>()) : member;
        if (ids.is_array())
            return ids;
    } catch (const std::exception &e) {
        Logger::Log("CourseDetail.trainers", QString::fromUtf8(e.what()));
    }
    return Json::array();
}

void CourseDetailController::onVariantChanged()
{
    const QString s = status();
    if (!m_session->hasLeft() && (s == Status::Failed || s == Status::NotFound)) {
        // Marked before navigating, so a further status change does not leave the screen a second
        // time.
        m_session->markLeft();
        CustomToast::ShowMessage(s == Status::Failed ? tr("Some error occurred") : tr("Course not found"));
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
    }
    emit headerChanged();
    emit changed();
}

void CourseDetailController::selectTab(int index)
{
    m_selectedTabIndex = index;
    emit changed();
    selectTabContentByIndex(index);
}

QCoro::Task<void> CourseDetailController::selectTabContentByIndex(int index)
{
    if (!m_productVariant || !m_productVariant->productVariantItems || index < 0
        || index >= m_productVariant->productVariantItems->size() || !m_content)
        co_return;
    const ProductVariantItems &item = (*m_productVariant->productVariantItems)[index];
    if (!item.id || item.id->isEmpty())
        co_return;
    // Raised offline too, so an online answer still on its way is dropped when it arrives with an
    // older number.
    const int request = ++m_tabRequest;
    m_tabContent.reset();
    m_rows.setChapters({});
    // Chapter fetches started for the previous list compare this number and discard their rows.
    ++m_chapterList;
    std::optional<ContentModel> content;
    if (m_offline) {
        // A tab missing from the saved outline leaves the content empty.
        if (m_savedContents.contains(item.id->toLongLong()))
            content = m_savedContents.value(item.id->toLongLong());
    } else {
        m_variantState->tabContentLoading();
        emit changed();
        content = co_await guarded(this, [&] { return m_content->getContentByID(item.id->toLongLong()); });
        if (request != m_tabRequest)
            co_return;
        // Reached only by the latest request, so a tab the student has already left is not kept
        // from here.
        if (content)
            OutlineCache::instance().keepContent(m_argumentId, *content);
    }
    // Nothing came back: show the session text rather than a skeleton that never ends.
    m_tabContent = content;
    // Offline the status stays as the failed fetch left it, and loadState() goes on reporting the
    // failed connection.
    if (!m_offline)
        m_variantState->tabContentLoaded();
    QList<ContentModel> chapters;
    if (content) {
        try {
            chapters = mapDirectoryDatatoContentList(content->data);
        } catch (const std::exception &e) {
            Logger::Log("CourseDetail.selectTabContentByIndex", QString::fromUtf8(e.what()));
        }
    }
    m_rows.setChapters(chapters);
    ++m_chapterList;
    emit changed();
}

QCoro::Task<void> CourseDetailController::reload()
{
    if (m_offline) {
        co_await initialize(); // the saved copy has nothing newer: try the backend again
        co_return;
    }
    // Clearing comes before the tab is loaded again, so chapters opened afterwards cannot be
    // filled from old entries.
    if (m_content)
        m_content->clearContentCache();
    // Only open tiles take the skeleton; setRows() passes over closed ones.
    for (int c = 0; c < m_rows.chapterCount(); ++c)
        m_rows.setRows(c, ChapterRows{ChapterRows::Skeleton, {}});
    emit changed();
    co_await selectTabContentByIndex(m_selectedTabIndex);
}

// Opens or closes a tile with what is known at once, then fetches only if that was a skeleton.
// After each wait the list number and the open state are checked again, because the index may by
// then mean another chapter or the tile may be closed.
QCoro::Task<void> CourseDetailController::expandChapter(int chapter, bool expanded)
{
    if (chapter < 0 || chapter >= m_rows.chapterCount() || !m_content)
        co_return;
    const ContentModel tile = m_rows.chapter(chapter);
    ChapterRows rows = expanded ? cachedRows(tile) : ChapterRows{};
    // Offline a chapter never opened before has nothing to wait for.
    if (m_offline && rows.placeholder == ChapterRows::Skeleton)
        rows = ChapterRows{ChapterRows::NoContent, {}};
    m_rows.setExpanded(chapter, expanded, rows);
    // A cached chapter shows its rows at once, and the cache is all it would be asked again.
    if (!expanded || m_offline || rows.placeholder != ChapterRows::Skeleton)
        co_return;
    const int list = m_chapterList;
    const qint64 key = contentKey(tile.id);
    std::optional<ContentModel> fetched = co_await guarded(this, [&] { return m_content->getContentByID(key); });
    if (!m_content)
        co_return;
    const auto cached = m_content->contentCache().constFind(key);
    // With no answer or no cache entry there is nothing to hand to the worker, so the tile shows
    // whatever the cache now yields.
    if (!fetched || cached == m_content->contentCache().constEnd()) {
        if (list == m_chapterList && m_rows.isExpanded(chapter))
            m_rows.setRows(chapter, cachedRows(tile));
        co_return;
    }
    // A chapter may hold thousands of contents: they are read on a worker, from a copy of the
    // cached chapter, and the UI thread only swaps the finished rows in.
    const quint64 revision = m_content->contentCacheRevision();
    // The capture copies the chapter; the iterator itself may be invalid once the UI thread
    // changes the cache.
    auto reading = onWorker([chapter = *cached] { return chapterRowsOf(chapter); });
    OutlineCache::instance().keepContent(m_argumentId, std::move(*fetched));
    const ChapterRows read = co_await guarded(this, [&] { return std::move(reading); });
    if (!m_content || list != m_chapterList || !m_rows.isExpanded(chapter))
        co_return;
    if (m_content->contentCacheRevision() != revision) {
        m_rows.setRows(chapter, cachedRows(tile)); // the cache changed meanwhile: read it again
        co_return;
    }
    // Remembered rows all belong to one revision. If they were read at 6 and this chapter at 7,
    // the old ones go before this one is added.
    if (m_readRevision != revision) {
        m_readRows.clear();
        m_readRevision = revision;
    }
    m_readRows.insert(key, read);
    m_rows.setRows(chapter, read);
}

// Returns a chapter's rows, building them at most once per cache revision unless they are a
// skeleton. Closing and reopening a large chapter thus costs a lookup instead of another pass over
// its contents.
ChapterRows CourseDetailController::cachedRows(const ContentModel &tile)
{
    // Saved contents bypass the remembered rows, whose revision describes the live cache only.
    if (m_offline || !m_content)
        return chapterContentList(tile, contents());
    if (m_content->contentCacheRevision() != m_readRevision) {
        m_readRows.clear();
        m_readRevision = m_content->contentCacheRevision();
    }
    const qint64 key = contentKey(tile.id);
    if (const auto read = m_readRows.constFind(key); read != m_readRows.constEnd())
        return *read;
    const ChapterRows rows = chapterContentList(tile, m_content->contentCache());
    // A skeleton waits for the chapter to be cached, which changes the revision.
    if (rows.placeholder != ChapterRows::Skeleton)
        m_readRows.insert(key, rows);
    return rows;
}

// The order matters: the tab content is judged only once the status is Fetched. A fetched status
// without content means an expired session, and a status not named here gives Empty.
ScreenController::LoadState CourseDetailController::loadState() const
{
    const QString s = status();
    if (s == Status::ConnectionFailed)
        return LoadState::ConnectionFailed;
    if (s == Status::None || s == Status::Fetching)
        return LoadState::Loading;
    if (s != Status::Fetched)
        return LoadState::Empty;
    if (!m_tabContent)
        return LoadState::SessionExpired;
    const Json &data = m_tabContent->data;
    // An empty "children" list still counts as Loaded, because only the key's presence is tested.
    return data.is_object() && data.contains("children") ? LoadState::Loaded : LoadState::NoContent;
}

QStringList CourseDetailController::tabTitles() const
{
    QStringList titles;
    if (m_productVariant && m_productVariant->productVariantItems)
        for (const ProductVariantItems &item : *m_productVariant->productVariantItems)
            titles.append(item.title.value_or(QString()));
    return titles;
}

QString CourseDetailController::heroTag() const
{
    return (m_productVariant ? m_productVariant->productVariantID.value_or(QString()) : QString()) + "-header-img";
}

QString CourseDetailController::productTitle() const
{
    if (m_productVariant && m_productVariant->product)
        return m_productVariant->product->productTitle.value_or(QString());
    return {};
}

QString CourseDetailController::productVariantTitle() const
{
    return m_productVariant ? m_productVariant->productVariantTitle.value_or(QString()) : QString();
}

QString CourseDetailController::thumbnailPath() const
{
    return m_productVariant ? m_productVariant->productVariantThumbnailPath.value_or(QString()) : QString();
}

bool CourseDetailController::hasRating() const
{
    return m_productVariant && shownRating(*m_productVariant).has_value();
}

QString CourseDetailController::rating() const
{
    // No course and no rating give the same text; hasRating() separates them from a real value.
    return m_productVariant ? shownRating(*m_productVariant).value_or(tr("n/a")) : tr("n/a");
}

QStringList CourseDetailController::trainerPictures() const
{
    QStringList pictures;
    for (const UserModel &t : m_variantState->trainers())
        if (t.profilePicture && !t.profilePicture->isEmpty())
            pictures.append(*t.profilePicture);
    return pictures;
}

int CourseDetailController::trainerPictureTotal() const
{
    // The limit applies to trainers that have a picture: four pictures give 3, and two give 2
    // however many trainers there are.
    return std::min<int>(int(trainerPictures().size()), 3);
}
