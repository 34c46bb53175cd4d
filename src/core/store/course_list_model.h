#pragma once
#include "models/product_variant_model.h"
#include <QAbstractListModel>
#include <QList>
#include <QPointer>

class ProductVariantState;

// The three course tabs of My Courses.
enum class CourseTab { Enrolled = 0, Unenrolled = 1, Expired = 2 };

// Positions, in list order, of the courses each tab shows. Only visible courses (started, with
// a status other than draft) are placed; a visible course may be in no tab (blocked, say).
struct CourseTabs
{
    QList<int> enrolled;
    QList<int> unenrolled;
    QList<int> expired;

    static CourseTabs sort(const QList<ProductVariantModel> &courses);
    const QList<int> &of(CourseTab tab) const;
};

// "" for no date, else dd/MMM/yyyy in English from the value's own fields (a UTC value shows
// its UTC date).
QString formatExpiryDate(const std::optional<DateTime> &date);

// The rating a course shows, or nothing when it has none: an absent rating reads "null" in text
// form, as does a rating sent as that text (any case). Views show "n/a" for nothing.
std::optional<QString> shownRating(const ProductVariantModel &course);

// The courses of one tab, over the store's list. The three tabs are sorted once per store
// change, so switching tab only swaps the row list (reported as changed, inserted and removed
// rows, not as a reset, so views keep the delegates they have).
class CourseListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(int enrolledCount READ enrolledCount NOTIFY countsChanged)
    Q_PROPERTY(int unenrolledCount READ unenrolledCount NOTIFY countsChanged)
    Q_PROPERTY(int expiredCount READ expiredCount NOTIFY countsChanged)
    // false when the store holds no list or an empty one: the course area stays blank.
    Q_PROPERTY(bool hasCourses READ hasCourses NOTIFY countsChanged)
public:
    enum Role {
        ProductVariantIDRole = Qt::UserRole + 1,
        ProductTitleRole,        // the product's title, "" when absent
        ProductVariantTitleRole, // the course's title, "" when absent
        ThumbnailPathRole,       // "" when absent
        HasRatingRole,
        RatingRole,      // the rating, or "n/a"
        ExpiryDateRole,  // formatExpiryDate of the expiry date
        ExpiryLabelRole, // "Expired At: ", "Expires At: ", or "" without an expiry date
        IsExpiredRole,
        IsEndedRole,
        IsBlockedRole,
        IsUnenrolledRole,
    };

    explicit CourseListModel(QObject *parent = nullptr);

    // Follows the store: every notification sorts its list again.
    void setStore(ProductVariantState *store);
    // Sorts the current list again (the dates may have passed since the last sort).
    Q_INVOKABLE void refresh();

    int tab() const { return int(m_tab); }
    void setTab(int tab);
    int enrolledCount() const { return int(m_tabs.enrolled.size()); }
    int unenrolledCount() const { return int(m_tabs.unenrolled.size()); }
    int expiredCount() const { return int(m_tabs.expired.size()); }
    bool hasCourses() const { return !m_courses.isEmpty(); }

    // The course shown in `row`, or nullptr.
    const ProductVariantModel *courseAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void tabChanged();
    void countsChanged();

private:
    QPointer<ProductVariantState> m_store;
    QList<ProductVariantModel> m_courses;
    CourseTabs m_tabs;
    CourseTab m_tab = CourseTab::Enrolled;
};
