#pragma once
// Route "/course": the argument is the course as JSON text, the dump of
// ProductVariantModel::toJson() (it carries "productVariantID"):
//     Navigator::instance()->pushNamed("/course", QString::fromStdString(course.toJson().dump()));
// A bare id text ("pv-101") is accepted too. Either way the screen reloads the course by that id;
// the record given only fills the header until the reload answers.
#include "models/content_model.h"
#include "models/product_variant_model.h"
#include "models/user_model.h"
#include "store/product_Variants.module.h"
#include <QAbstractListModel>
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

class AuthState;
class ContentState;

// The rows under one chapter: the learning contents it holds, or one placeholder row.
struct ChapterRows
{
    enum Placeholder { None, Skeleton, NoContent };
    Placeholder placeholder = None;
    QList<ContentModel> contents;
    int rowCount() const { return placeholder == None ? int(contents.size()) : 1; }
};

// A content id as the stores key it: the decimal text parsed, 0 when absent or not a number.
qint64 contentKey(const std::optional<QString> &id);
// A chapter's rows from the shared cache: none for a non-directory, a skeleton until the chapter
// is cached, else its videos, study material, live classes and exams in order (nested folders
// and other kinds dropped), or "No content available" when none is left.
ChapterRows chapterContentList(const ContentModel &chapter, const QHash<qint64, ContentModel> &cache);
// "First Last", then "and Second Last2" for two trainers or "<count> and more" for three or more.
QString trainersText(const QList<UserModel> &trainers);

// The chapter list flattened into one list: each chapter tile, followed by its rows while it is
// expanded. A ListView over it creates only the rows on screen, so a large chapter stays cheap.
class CourseDetailRows : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        RowTypeRole = Qt::UserRole + 1, // "chapter", "content", "skeleton" or "empty"
        TitleRole,                      // the chapter's or content's title, "" when absent
        KindRole,                       // the content's type lower-cased
        ExpandedRole,                   // chapter rows: whether the tile is open
        ChapterRole,                    // the chapter the row belongs to
    };
    using QAbstractListModel::QAbstractListModel;

    // New tiles, all collapsed.
    void setChapters(const QList<ContentModel> &chapters);
    int chapterCount() const { return int(m_chapters.size()); }
    const ContentModel &chapter(int index) const { return m_chapters[index].content; }
    bool isExpanded(int index) const { return m_chapters[index].expanded; }
    // Opens or closes a tile; `rows` are shown while it is open.
    void setExpanded(int index, bool expanded, const ChapterRows &rows = {});
    // Replaces the rows of an open tile.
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

// The course detail screen's logic: reload of the course, trainers, tabs and their chapters,
// the two store listeners that leave the screen, pull-to-refresh.
class CourseDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // "connectionFailed", "skeleton", "sessionExpired", "noContent", "chapters" or "empty".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool tabStripVisible READ tabStripVisible NOTIFY changed)
    Q_PROPERTY(QStringList tabTitles READ tabTitles NOTIFY changed)
    Q_PROPERTY(int selectedTabIndex READ selectedTabIndex NOTIFY changed)
    Q_PROPERTY(QString heroTag READ heroTag NOTIFY changed)
    Q_PROPERTY(QString productTitle READ productTitle NOTIFY changed)
    Q_PROPERTY(QString productVariantTitle READ productVariantTitle NOTIFY changed)
    Q_PROPERTY(QString thumbnailPath READ thumbnailPath NOTIFY changed)
    Q_PROPERTY(bool hasRating READ hasRating NOTIFY changed)
    Q_PROPERTY(QString rating READ rating NOTIFY changed)
    Q_PROPERTY(bool hasTrainers READ hasTrainers NOTIFY changed)
    Q_PROPERTY(QString trainersText READ trainersLine NOTIFY changed)
    Q_PROPERTY(QStringList trainerPictures READ trainerPictures NOTIFY changed)
    Q_PROPERTY(int trainerPictureTotal READ trainerPictureTotal NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
public:
    static constexpr const char *kSessionExpiredText =
        "Unable to fetch content, looks like your session has expired, please try logging in again.";

    explicit CourseDetailController(QObject *parent = nullptr);

    QVariant argument() const { return m_argument; }
    void setArgument(const QVariant &argument);

    QString status() const { return m_variantState->status(); }
    QString body() const;
    bool tabStripVisible() const { return status() == QLatin1String("Fectched"); }
    QStringList tabTitles() const;
    int selectedTabIndex() const { return m_selectedTabIndex; }
    QString heroTag() const;
    QString productTitle() const;
    QString productVariantTitle() const;
    QString thumbnailPath() const;
    bool hasRating() const;
    QString rating() const;
    bool hasTrainers() const { return !m_variantState->trainers().isEmpty(); }
    QString trainersLine() const { return trainersText(m_variantState->trainers()); }
    QStringList trainerPictures() const;
    int trainerPictureTotal() const;
    CourseDetailRows *rows() { return &m_rows; }

    ProductVariantState *variantState() const { return m_variantState; }
    const std::optional<ProductVariantModel> &productVariant() const { return m_productVariant; }
    const std::optional<ContentModel> &tabContent() const { return m_tabContent; }

    // QML entry points; each starts the task of the same meaning without waiting.
    Q_INVOKABLE void initializeProductVariantState() { initialize(); }
    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void reloadVariantState() { reload(); }
    Q_INVOKABLE void setChapterExpanded(int chapter, bool expanded) { expandChapter(chapter, expanded); }

    // The same, awaitable (tests).
    QCoro::Task<void> initialize();
    QCoro::Task<void> selectTabContentByIndex(int index);
    QCoro::Task<void> reload();
    QCoro::Task<void> expandChapter(int chapter, bool expanded);

signals:
    void changed();

private:
    void onVariantChanged();
    void onAuthChanged();
    QString courseId() const;
    Json trainerIds() const;

    QVariant m_argument;
    std::optional<ProductVariantModel> m_argumentCourse; // as given by the route
    QString m_argumentId;
    std::optional<ProductVariantModel> m_productVariant;
    std::optional<ContentModel> m_tabContent;
    int m_selectedTabIndex = 0;
    int m_tabRequest = 0;     // the latest tab load; older answers are dropped
    int m_chapterList = 0;    // bumped with each new chapter list
    bool m_left = false;      // the screen has sent the student elsewhere
    ProductVariantState *m_variantState;
    QPointer<AuthState> m_auth;
    QPointer<ContentState> m_content;
    CourseDetailRows m_rows;
};
