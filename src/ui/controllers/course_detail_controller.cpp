/*
 * Runs the course screen: a course is loaded by id, its items become tabs, and a tab's content
 * yields the chapters shown as expandable tiles. initialize() must come first, because tabs and
 * chapters need the shared states it fetches. A chapter's contents are read from the shared
 * content cache, turned into ChapterRows and handed to CourseDetailRows, which flattens tiles and
 * rows into one list. Loads can overlap, so counters noted before a wait tell a finished load
 * whether its tab or chapter list is still the current one.
 */
#include "controllers/course_detail_controller.h"
#include "components/dialog_host.h"
#include "components/toaster.h"
#include "router/navigator.h"
#include "store/auth.module.h"
#include "store/content.module.h"
#include "store/course_list_model.h"
#include "store/store_registry.h"
#include "utils/Logger.h"
#include <algorithm>

qint64 contentKey(const std::optional<QString> &id)
{
    return id ? id->toLongLong() : 0;
}

ChapterRows chapterContentList(const ContentModel &chapter, const QHash<qint64, ContentModel> &cache)
{
    static const QStringList kShown = {"recordedvideos", "studymaterial", "liveclass", "exam"};
    ChapterRows result;
    if (chapter.kind() != QLatin1String("directory"))
        return result;
    const auto cached = cache.constFind(contentKey(chapter.id));
    if (cached == cache.constEnd()) {
        result.placeholder = ChapterRows::Skeleton;
        return result;
    }
    try {
        for (ContentModel &child : mapDirectoryDatatoContentList(cached->data))
            if (kShown.contains(child.kind()))
                result.contents.append(std::move(child));
    } catch (const std::exception &e) {
        Logger::Log("CourseDetail.getChapterContentList", QString::fromUtf8(e.what()));
        // Unreadable data ends as the NoContent row, just like a directory with nothing to show.
        result.contents.clear();
    }
    if (result.contents.isEmpty())
        result.placeholder = ChapterRows::NoContent;
    return result;
}

QString trainersText(const QList<UserModel> &trainers)
{
    if (trainers.isEmpty())
        return {};
    const auto name = [](const UserModel &u) {
        return u.firstName.value_or(QString()) + ' ' + u.lastName.value_or(QString());
    };
    // The count covers all trainers, the named one included: three give "First Last 3 and more". A
    // single trainer's text keeps the trailing space added here.
    QString text = name(trainers[0]) + ' ';
    if (trainers.size() >= 3)
        text += QString::number(trainers.size()) + " and more";
    else if (trainers.size() == 2)
        text += "and " + name(trainers[1]);
    return text;
}

// --- CourseDetailRows ---

void CourseDetailRows::setChapters(const QList<ContentModel> &chapters)
{
    beginResetModel();
    m_chapters.clear();
    for (const ContentModel &c : chapters)
        m_chapters.append(Chapter{c, false, {}});
    updateOffsets();
    endResetModel();
}

// Recomputes where each tile sits. Three chapters with only the second open on 4 rows give first
// rows 0, 1 and 6 and a total of 7. It has to run after every change to a chapter's expanded flag
// or rows, because data() and rowCount() rely on these numbers alone.
void CourseDetailRows::updateOffsets()
{
    m_firstRow.resize(m_chapters.size());
    int row = 0;
    for (int c = 0; c < m_chapters.size(); ++c) {
        m_firstRow[c] = row;
        row += 1 + shownRows(c);
    }
    m_rowCount = row;
}

// Swaps a tile's rows as a removal followed by an insertion, so the view is told the exact range
// each time and keeps its other rows. The chapter and the offsets change between each begin and
// end call, as the model contract demands. The tile's own row stays valid throughout, since only
// rows below it move.
void CourseDetailRows::setExpanded(int index, bool expanded, const ChapterRows &rows)
{
    if (index < 0 || index >= m_chapters.size())
        return;
    Chapter &chapter = m_chapters[index];
    const int tile = firstRowOf(index);
    if (const int before = shownRows(index); before > 0) {
        beginRemoveRows({}, tile + 1, tile + before);
        chapter.expanded = false;
        chapter.rows = {};
        updateOffsets();
        endRemoveRows();
    }
    const ChapterRows shown = expanded ? rows : ChapterRows{};
    if (const int after = expanded ? shown.rowCount() : 0; after > 0) {
        beginInsertRows({}, tile + 1, tile + after);
        chapter.expanded = true;
        chapter.rows = shown;
        updateOffsets();
        endInsertRows();
    }
    // Needed when neither block above ran to the end state, for example when a tile opens with no
    // rows or closes.
    chapter.expanded = expanded;
    chapter.rows = shown;
    updateOffsets();
    emit dataChanged(this->index(tile), this->index(tile), {ExpandedRole});
}

// A closed tile is left alone, so an answer that arrives late cannot open it again.
void CourseDetailRows::setRows(int index, const ChapterRows &rows)
{
    if (index >= 0 && index < m_chapters.size() && m_chapters[index].expanded)
        setExpanded(index, true, rows);
}

int CourseDetailRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

QVariant CourseDetailRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount)
        return {};
    const int row = index.row();
    // Finds the last tile at or before the row. With tiles at rows 0, 1 and 6, row 4 gives
    // upper_bound index 2, hence chapter 1, and sub is 4 - 1 - 1 = 2, its third content.
    const int c = int(std::upper_bound(m_firstRow.begin(), m_firstRow.end(), row) - m_firstRow.begin()) - 1;
    const Chapter &chapter = m_chapters[c];
    const int sub = row - m_firstRow[c] - 1; // -1: the tile itself
    if (role == ChapterRole)
        return c;
    if (sub < 0) {
        switch (role) {
        case RowTypeRole: return QStringLiteral("chapter");
        case TitleRole: return chapter.content.title.value_or(QString());
        case KindRole: return chapter.content.kind();
        case ExpandedRole: return chapter.expanded;
        }
        return {};
    }
    // A placeholder has no content behind it, so contents must not be indexed here; roles other
    // than the row type answer an empty string.
    if (chapter.rows.placeholder != ChapterRows::None)
        return role == RowTypeRole ? QVariant(chapter.rows.placeholder == ChapterRows::Skeleton ? "skeleton" : "empty")
                                   : QVariant(QString());
    const ContentModel &content = chapter.rows.contents[sub];
    switch (role) {
    case RowTypeRole: return QStringLiteral("content");
    case TitleRole: return content.title.value_or(QString());
    case KindRole: return content.kind();
    case ExpandedRole: return false;
    }
    return {};
}

QHash<int, QByteArray> CourseDetailRows::roleNames() const
{
    return {{RowTypeRole, "rowType"}, {TitleRole, "title"}, {KindRole, "kind"},
            {ExpandedRole, "expanded"}, {ChapterRole, "chapter"}};
}

// --- CourseDetailController ---

CourseDetailController::CourseDetailController(QObject *parent)
    : QObject(parent), m_variantState(new ProductVariantState(this))
{
}

void CourseDetailController::setArgument(const QVariant &argument)
{
    m_argument = argument;
    m_argumentCourse.reset();
    m_argumentId.clear();
    // A leading brace marks the JSON form; other text is taken as the id itself. If parsing fails,
    // both the record and the id stay empty.
    const QString text = argument.toString().trimmed();
    if (text.startsWith('{')) {
        try {
            m_argumentCourse = ProductVariantModel::fromJson(parseJson(toStd(text)));
            m_argumentId = m_argumentCourse->productVariantID.value_or(QString());
        } catch (const std::exception &e) {
            Logger::Log("CourseDetail.argument", QString::fromUtf8(e.what()));
        }
    } else {
        m_argumentId = text;
    }
    // A course that is already loaded is not replaced by the route's record.
    if (!m_productVariant)
        m_productVariant = m_argumentCourse;
    emit changed();
}

QCoro::Task<void> CourseDetailController::initialize()
{
    QPointer<CourseDetailController> self = this;
    StoreRegistry &registry = StoreRegistry::instance();
    m_auth = registry.authState();
    m_content = registry.contentState();
    m_left = false;
    m_auth->checkIsAuthenticated();
    // The unique connection keeps a repeated initialize() from making the handler run twice per
    // change.
    connect(m_auth, &BaseState::changed, this, &CourseDetailController::onAuthChanged, Qt::UniqueConnection);
    connect(m_variantState, &BaseState::changed, this, &CourseDetailController::onVariantChanged,
            Qt::UniqueConnection);

    const std::optional<ProductVariantModel> course = co_await m_variantState->getProductVariantByID(m_argumentId);
    if (!self)
        co_return;
    m_productVariant = course;
    emit changed();
    // The tab load is not awaited, so the trainers are requested while it is still under way.
    if (course && course->productVariantItems && !course->productVariantItems->isEmpty())
        selectTabContentByIndex(0);
    m_variantState->loadTrainersByIDs(trainerIds());
}

Json CourseDetailController::trainerIds() const
{
    if (!m_productVariant || !m_productVariant->properties.is_object()
        || !m_productVariant->properties.contains("trainers"))
        return Json::array();
    const Json &member = m_productVariant->properties["trainers"];
    try {
        // The ids may be stored as an array or as text holding one: both [1,2] and "[1,2]" give
        // the array 1, 2. Other shapes and unreadable text give an empty array.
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
    if (!m_left && (s == QLatin1String("Failed") || s == QLatin1String("Not Found"))) {
        // Set before navigating, and tested by both store listeners, so that the screen is left
        // only once.
        m_left = true;
        CustomToast::ShowMessage(s == QLatin1String("Failed") ? "Some error occurred" : "Course not found");
        Navigator::instance()->pushNamedAndRemoveAll("/mycourses");
    }
    emit changed();
}

void CourseDetailController::onAuthChanged()
{
    if (m_left || !m_auth || m_auth->status() != QLatin1String("Failed"))
        return;
    m_left = true;
    // Replacing the stack destroys this screen: nothing of `this` is touched after it.
    Navigator::instance()->pushNamedAndRemoveAll("/signinwithemail");
    DialogHost::instance()->show("Session Expired", "Please login again", "Ok");
}

void CourseDetailController::selectTab(int index)
{
    m_selectedTabIndex = index;
    emit changed();
    selectTabContentByIndex(index);
}

QCoro::Task<void> CourseDetailController::selectTabContentByIndex(int index)
{
    QPointer<CourseDetailController> self = this;
    if (!m_productVariant || !m_productVariant->productVariantItems || index < 0
        || index >= m_productVariant->productVariantItems->size() || !m_content)
        co_return;
    // This reference points into m_productVariant, which a reload of the course may replace during
    // the wait, so it must not be read after the co_await.
    const ProductVariantItems &item = (*m_productVariant->productVariantItems)[index];
    if (!item.id || item.id->isEmpty())
        co_return;
    // If tab 1 is chosen while tab 0 is loading as request 1, the counter moves to 2; the answer
    // to request 1 then no longer matches and is dropped, whichever order the two arrive in.
    const int request = ++m_tabRequest;
    m_tabContent.reset();
    m_rows.setChapters({});
    // Invalidates chapter fetches still waiting, whose chapter index referred to the list just
    // emptied.
    ++m_chapterList;
    // The spelling has to match the text compared in body(), which shows the skeleton for it.
    m_variantState->setStatus("Fectching");
    emit changed();

    const std::optional<ContentModel> content = co_await m_content->getContentByID(item.id->toLongLong());
    if (!self || request != m_tabRequest)
        co_return;
    // Nothing came back: show the session text rather than a skeleton that never ends.
    m_tabContent = content;
    m_variantState->setStatus("Fectched");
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
    // Without this, expanding a chapter after the reload would show the old cached rows.
    if (m_content)
        m_content->contentCache().clear();
    for (int c = 0; c < m_rows.chapterCount(); ++c)
        m_rows.setRows(c, ChapterRows{ChapterRows::Skeleton, {}});
    emit changed();
    co_await selectTabContentByIndex(m_selectedTabIndex);
}

QCoro::Task<void> CourseDetailController::expandChapter(int chapter, bool expanded)
{
    QPointer<CourseDetailController> self = this;
    if (chapter < 0 || chapter >= m_rows.chapterCount() || !m_content)
        co_return;
    // A copy, because the list that owns the chapter can be reset during the wait.
    const ContentModel tile = m_rows.chapter(chapter);
    m_rows.setExpanded(chapter, expanded, chapterContentList(tile, m_content->contentCache()));
    if (!expanded)
        co_return;
    // The index alone proves nothing after the wait: a new list may hold another chapter there, or
    // the tile may have been closed.
    const int list = m_chapterList;
    // The returned content is ignored; the rows are read from the cache afterwards, so this
    // depends on the state storing its answer there.
    co_await m_content->getContentByID(contentKey(tile.id));
    if (!self || !m_content || list != m_chapterList || !m_rows.isExpanded(chapter))
        co_return;
    m_rows.setRows(chapter, chapterContentList(tile, m_content->contentCache()));
}

// Chooses the page state from the status first and the tab content second. The content is looked
// at only once the status says fetched; a fetched status without content means the session text,
// and a status not named here means "empty".
QString CourseDetailController::body() const
{
    const QString s = status();
    if (s == QLatin1String("Connection Failed"))
        return "connectionFailed";
    if (s == QLatin1String("None") || s == QLatin1String("Fectching"))
        return "skeleton";
    if (s != QLatin1String("Fectched"))
        return "empty";
    if (!m_tabContent)
        return "sessionExpired";
    const Json &data = m_tabContent->data;
    // The key's presence decides, so an empty "children" list still counts as chapters.
    return data.is_object() && data.contains("children") ? "chapters" : "noContent";
}

QStringList CourseDetailController::tabTitles() const
{
    QStringList titles;
    // An item without a title still gets an entry, which keeps the positions equal to the indexes
    // selectTab() takes.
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
    // A missing course and a course without a rating read the same; hasRating() tells whether a
    // real rating is there.
    return m_productVariant ? shownRating(*m_productVariant).value_or("n/a") : QStringLiteral("n/a");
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
    // Counts pictures, not trainers, up to 3: five trainers with two pictures give 2, and with
    // four pictures give 3.
    return std::min<int>(int(trainerPictures().size()), 3);
}
