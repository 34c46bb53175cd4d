#pragma once
#include "models/content_model.h"
#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QQmlEngine>

// The rows under one chapter: the learning contents it holds, or one placeholder row.
struct ChapterRows
{
    enum Placeholder { None, Skeleton, NoContent };
    Placeholder placeholder = None;
    QList<ContentModel> contents;
    int rowCount() const { return placeholder == None ? int(contents.size()) : 1; }
    friend bool operator==(const ChapterRows &, const ChapterRows &) = default;
};

// A content id as the stores key it: the decimal text parsed, 0 when absent or not a number.
qint64 contentKey(const std::optional<QString> &id);
// A chapter's rows from the shared cache: none for a non-directory, a skeleton until the chapter
// is cached, else its videos, study material, live classes and exams in order (nested folders
// and other kinds dropped), or "No content available" when none is left.
ChapterRows chapterContentList(const ContentModel &chapter, const QHash<qint64, ContentModel> &cache);
// The rows of a directory's content as fetched (its `data` holding the children).
ChapterRows chapterRowsOf(const ContentModel &fetched);
// The chapter list flattened into one list: each chapter tile, followed by its rows while it is
// expanded. A ListView over it creates only the rows on screen, so a large chapter stays cheap.
class CourseDetailRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The course screen's rows come from its controller.")
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
public:
    enum class RowType { Chapter, Content, Skeleton, Empty };
    Q_ENUM(RowType)
    // Which row component draws a content row.
    enum class ContentKind { Other, RecordedVideo, LiveClass, StudyMaterial, Exam };
    Q_ENUM(ContentKind)
    static ContentKind contentKind(const ContentModel &content);
    enum Role {
        RowTypeRole = Qt::UserRole + 1, // a RowType
        TitleRole,                      // the chapter's or content's title, "" when absent
        KindRole,                       // the content's type lower-cased
        ExpandedRole,                   // chapter rows: whether the tile is open
        ChapterRole,                    // the chapter the row belongs to
        ContentRole,                    // content rows: the ContentModel
        ContentKindRole,                // content rows: a ContentKind
    };
    using QAbstractListModel::QAbstractListModel;

    // New tiles, all collapsed.
    void setChapters(const QList<ContentModel> &chapters);
    int chapterCount() const { return int(m_chapters.size()); }
    const ContentModel &chapter(int index) const { return m_chapters[index].content; }
    bool isExpanded(int index) const { return m_chapters[index].expanded; }
    // Opens or closes a tile; `rows` are shown while it is open.
    void setExpanded(int index, bool expanded, const ChapterRows &rows = {});
    // Replaces the rows of an open tile; the same rows again leave the rows shown (and the
    // view's delegates) as they are.
    void setRows(int index, const ChapterRows &rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Chapter
    {
        ContentModel content;
        bool expanded = false;
        ChapterRows rows;
    };
    int firstRowOf(int chapter) const { return m_firstRow[chapter]; }
    int shownRows(int chapter) const { return m_chapters[chapter].expanded ? m_chapters[chapter].rows.rowCount() : 0; }
    void updateOffsets();

    QList<Chapter> m_chapters;
    QList<int> m_firstRow; // list row of each chapter's tile
    int m_rowCount = 0;
};
