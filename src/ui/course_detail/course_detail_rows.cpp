/*
 * Turns fetched chapters into one flat Qt list in which an open chapter's rows follow its tile.
 * The free functions filter a directory's children into a ChapterRows value, and the model stores
 * that value with the chapter when a tile is opened or its rows are replaced. Lookups in data()
 * rest on the offsets computed by updateOffsets(), so a change to the shown rows needs a recount
 * before views read the model again.
 */
#include "course_detail/course_detail_rows.h"
#include "store/course_list_model.h"
#include "utils/Logger.h"
#include <algorithm>

// An absent id, "pv-12" and "0" all give key 0, since toLongLong() returns 0 when parsing fails.
qint64 contentKey(const std::optional<QString> &id)
{
    return id ? id->toLongLong() : 0;
}

ChapterRows chapterContentList(const ContentModel &chapter, const QHash<qint64, ContentModel> &cache)
{
    // An empty result without a placeholder counts as zero rows, so nothing appears under such a
    // tile when it is opened.
    if (chapter.kind() != QLatin1String("directory"))
        return {};
    const auto cached = cache.constFind(contentKey(chapter.id));
    if (cached == cache.constEnd())
        return ChapterRows{ChapterRows::Skeleton, {}};
    return chapterRowsOf(*cached);
}

ChapterRows chapterRowsOf(const ContentModel &fetched)
{
    static const QStringList kShown = {"recordedvideos", "studymaterial", "liveclass", "exam"};
    ChapterRows result;
    try {
        for (ContentModel &child : mapDirectoryDatatoContentList(fetched.data))
            if (kShown.contains(child.kind()))
                result.contents.append(std::move(child));
    } catch (const std::exception &e) {
        Logger::Log("CourseDetail.getChapterContentList", QString::fromUtf8(e.what()));
        // Children gathered before the throw are dropped too, so a failure ends in the NoContent
        // row and not in a partial list.
        result.contents.clear();
    }
    if (result.contents.isEmpty())
        result.placeholder = ChapterRows::NoContent;
    return result;
}

void CourseDetailRows::setChapters(const QList<ContentModel> &chapters)
{
    beginResetModel();
    m_chapters.clear();
    for (const ContentModel &c : chapters)
        m_chapters.append(Chapter{c, false, {}});
    updateOffsets();
    endResetModel();
}

// Each tile takes one row plus its shown rows: chapters showing 0, 3 and 0 rows have their tiles
// at 0, 1 and 5, and the total is 6.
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

// Old rows leave before new ones enter, so replacing the rows of an open tile is a removal
// followed by an insertion, each announced to the views on its own.
void CourseDetailRows::setExpanded(int index, bool expanded, const ChapterRows &rows)
{
    if (index < 0 || index >= m_chapters.size())
        return;
    Chapter &chapter = m_chapters[index];
    const int tile = firstRowOf(index);
    if (const int before = shownRows(index); before > 0) {
        // The range is inclusive and has to be announced before the data changes; a tile at row 1
        // with three rows removes 2 to 4.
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
    // Needed when nothing was inserted: a tile opened with zero rows must still end up marked as
    // open.
    chapter.expanded = expanded;
    chapter.rows = shown;
    updateOffsets();
    emit dataChanged(this->index(tile), this->index(tile), {ExpandedRole});
}

void CourseDetailRows::setRows(int index, const ChapterRows &rows)
{
    // A collapsed tile ignores the rows, so an answer that arrives after the tile was closed does
    // not open it again.
    if (index >= 0 && index < m_chapters.size() && m_chapters[index].expanded && !(m_chapters[index].rows == rows))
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
    // The search finds the first tile beyond the row, and the chapter is the one before it. With
    // tiles at 0, 1 and 5, row 4 gives chapter 1 and sub 2, its third content.
    const int c = int(std::upper_bound(m_firstRow.begin(), m_firstRow.end(), row) - m_firstRow.begin()) - 1;
    const Chapter &chapter = m_chapters[c];
    const int sub = row - m_firstRow[c] - 1; // -1: the tile itself
    if (role == ChapterRole)
        return c;
    if (sub < 0) {
        switch (role) {
        case RowTypeRole: return int(RowType::Chapter);
        case TitleRole: return chapter.content.title.value_or(QString());
        case KindRole: return chapter.content.kind();
        case ExpandedRole: return chapter.expanded;
        }
        return {};
    }
    // A placeholder row has no ContentModel behind it, so this must return before contents is
    // indexed.
    if (chapter.rows.placeholder != ChapterRows::None)
        return role == RowTypeRole
            ? QVariant(int(chapter.rows.placeholder == ChapterRows::Skeleton ? RowType::Skeleton : RowType::Empty))
            : QVariant(QString());
    const ContentModel &content = chapter.rows.contents[sub];
    switch (role) {
    case RowTypeRole: return int(RowType::Content);
    case TitleRole: return content.title.value_or(QString());
    case KindRole: return content.kind();
    case ExpandedRole: return false;
    case ContentRole: return QVariant::fromValue(content);
    case ContentKindRole: return int(contentKind(content));
    }
    return {};
}

QHash<int, QByteArray> CourseDetailRows::roleNames() const
{
    return {{RowTypeRole, "rowType"},        {TitleRole, "title"},     {KindRole, "kind"},
            {ExpandedRole, "expanded"},      {ChapterRole, "chapter"}, {ContentRole, "content"},
            {ContentKindRole, "contentKind"}};
}

CourseDetailRows::ContentKind CourseDetailRows::contentKind(const ContentModel &content)
{
    const QString kind = content.kind();
    if (kind == QLatin1String("recordedvideos"))
        return ContentKind::RecordedVideo;
    if (kind == QLatin1String("liveclass"))
        return ContentKind::LiveClass;
    if (kind == QLatin1String("studymaterial"))
        return ContentKind::StudyMaterial;
    if (kind == QLatin1String("exam"))
        return ContentKind::Exam;
    return ContentKind::Other;
}
