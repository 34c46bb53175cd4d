#pragma once
// Route::Course: the argument is the course record,
//     Navigator::instance()->pushNamed(Route::Course, QVariant::fromValue(course));
// or a bare id text ("pv-101"). Either way the screen reloads the course by that id; the record
// given only fills the header until the reload answers.
#include "components/screen_controller.h"
#include "course_detail/course_detail_rows.h"
#include "models/content_model.h"
#include "models/product_variant_model.h"
#include "models/user_model.h"
#include "store/product_Variants.module.h"
#include "store/statuses.h"
#include <QAbstractListModel>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

class AuthState;
class ContentState;
class SessionWatcher;

// "First Last", then "and Second Last2" for two trainers or "<count> and more" for three or more.
QString trainersText(const QList<UserModel> &trainers);

// The course detail screen's logic: reload of the course, trainers, tabs and their chapters,
// the two store listeners that leave the screen, pull-to-refresh.
class CourseDetailController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool tabStripVisible READ tabStripVisible NOTIFY changed)
    Q_PROPERTY(QStringList tabTitles READ tabTitles NOTIFY changed)
    Q_PROPERTY(int selectedTabIndex READ selectedTabIndex NOTIFY changed)
    Q_PROPERTY(QString heroTag READ heroTag NOTIFY headerChanged)
    Q_PROPERTY(QString productTitle READ productTitle NOTIFY headerChanged)
    Q_PROPERTY(QString productVariantTitle READ productVariantTitle NOTIFY headerChanged)
    Q_PROPERTY(QString thumbnailPath READ thumbnailPath NOTIFY headerChanged)
    Q_PROPERTY(bool hasRating READ hasRating NOTIFY headerChanged)
    Q_PROPERTY(QString rating READ rating NOTIFY headerChanged)
    Q_PROPERTY(bool hasTrainers READ hasTrainers NOTIFY headerChanged)
    Q_PROPERTY(QString trainersText READ trainersLine NOTIFY headerChanged)
    Q_PROPERTY(QStringList trainerPictures READ trainerPictures NOTIFY headerChanged)
    Q_PROPERTY(int trainerPictureTotal READ trainerPictureTotal NOTIFY headerChanged)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    // The course's id as the route gave it (the saved materials are kept under it).
    Q_PROPERTY(QString argumentId READ argumentId NOTIFY headerChanged)
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY changed)
public:
    static constexpr const char *kSessionExpiredText =
        "Unable to fetch content, looks like your session has expired, please try logging in again.";

    explicit CourseDetailController(QObject *parent = nullptr);

    void setArgument(const QVariant &argument) override;
    // What the body under the header shows: the skeleton while Loading, the chapters once
    // Loaded, a message for SessionExpired and NoContent, nothing when Empty.
    LoadState loadState() const override;

    // While the saved copy is shown, the screen counts as loaded whatever the store says.
    QString status() const { return m_offline ? QString(Status::Fetched) : m_variantState->status(); }
    // The backend could not be reached and the outline kept from an earlier visit is shown.
    bool offline() const { return m_offline; }
    QString offlineText() const;
    bool tabStripVisible() const { return status() == Status::Fetched; }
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
    // A row of the saved copy that cannot open without the backend was tapped.
    Q_INVOKABLE void showNeedsConnection();
    // Whether the content (a ContentModel) is a material saved for offline reading.
    Q_INVOKABLE bool isSavedOffline(const QVariant &content) const;
    QString argumentId() const { return m_argumentId; }

    // The same, awaitable (tests).
    QCoro::Task<void> initialize();
    QCoro::Task<void> selectTabContentByIndex(int index);
    QCoro::Task<void> reload();
    QCoro::Task<void> expandChapter(int chapter, bool expanded);

signals:
    // The course and its trainers, drawn in the header; `changed` covers the rest.
    void headerChanged();

protected:
    void onStart() override { initialize(); }

private:
    void onVariantChanged();
    QString courseId() const;
    Json trainerIds() const;
    // chapterContentList from the shared cache, read once per chapter while the cache keeps the
    // same entries; offline from the saved copy.
    ChapterRows cachedRows(const ContentModel &tile);
    // The contents chapters are read from: the shared cache online, the saved copy offline.
    const QHash<qint64, ContentModel> &contents() const;
    QCoro::Task<void> showSavedCopy();

    std::optional<ProductVariantModel> m_argumentCourse; // as given by the route
    QString m_argumentId;
    std::optional<ProductVariantModel> m_productVariant;
    std::optional<ContentModel> m_tabContent;
    int m_selectedTabIndex = 0;
    int m_tabRequest = 0;  // the latest tab load; older answers are dropped
    int m_chapterList = 0; // bumped with each new chapter list
    ProductVariantState *m_variantState;
    SessionWatcher *m_session; // knows whether the screen has sent the student elsewhere
    QPointer<AuthState> m_auth;
    QPointer<ContentState> m_content;
    CourseDetailRows m_rows;
    QHash<qint64, ChapterRows> m_readRows; // by chapter id, read at m_readRevision
    quint64 m_readRevision = 0;
    bool m_offline = false;
    QDateTime m_savedAt;
    QHash<qint64, ContentModel> m_savedContents;
};
