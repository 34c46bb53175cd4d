/*
 * Turns the store's course list into rows for views, one tab at a time. Each change signal from
 * the store runs refresh, which sorts the courses into tabs and resets the model only when
 * something differs. A row is found in two steps: the current tab's list gives a position, and the
 * position picks the course in m_courses, so refresh replaces both inside one reset. setTab
 * touches neither and only selects another position list.
 */
#include "store/course_list_model.h"
#include "store/product_Variants.module.h"
#include <QLocale>
#include <QThreadPool>

namespace {
// A list this long is freed on a worker when the model holds its last copy: a thousand records
// take milliseconds to free, time the UI thread needs for the frame that shows the new list.
constexpr qsizetype kFreeOnWorkerFrom = 64;

void release(QList<ProductVariantModel> &&courses)
{
    // Dropping a shared list only lowers a reference count, so it stays with the caller too, whose
    // local lets go of it on return.
    if (courses.size() < kFreeOnWorkerFrom || !courses.isDetached())
        return;
    // The task body is empty: the list is freed when the task that owns it is destroyed.
    QThreadPool::globalInstance()->start([doomed = std::move(courses)] {});
}
} // namespace

CourseTabs CourseTabs::sort(const QList<ProductVariantModel> &courses)
{
    CourseTabs tabs;
    // Positions are stored, not copies, so one course can sit in two tabs: if the course at 3 is
    // both enrolled and expired, 3 goes into both lists.
    for (int i = 0; i < courses.size(); ++i) {
        const ProductVariantModel &course = courses[i];
        if (!course.isVisible())
            continue;
        const bool expired = course.isProductVariantExpired();
        if (expired)
            tabs.expired.append(i);
        if (course.isCourseEnrolled())
            tabs.enrolled.append(i);
        if (course.isProductUnenrolled() && !expired)
            tabs.unenrolled.append(i);
    }
    return tabs;
}

const QList<int> &CourseTabs::of(CourseTab tab) const
{
    switch (tab) {
    case CourseTab::Unenrolled: return unenrolled;
    case CourseTab::Expired: return expired;
    case CourseTab::Enrolled: break;
    }
    return enrolled;
}

std::optional<QString> shownRating(const ProductVariantModel &course)
{
    if (course.rating && course.rating->toLower() != QLatin1String("null"))
        return course.rating;
    return std::nullopt;
}

QString formatExpiryDate(const std::optional<DateTime> &date)
{
    if (!date)
        return QString("");
    // The fixed locale keeps month names English whatever the system language: 5 March 2025 gives
    // 05/Mar/2025.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date->value.date(), QStringLiteral("dd/MMM/yyyy"));
}

CourseListModel::CourseListModel(QObject *parent) : QAbstractListModel(parent)
{}

void CourseListModel::setStore(ProductVariantState *store)
{
    // Otherwise the previous store would go on triggering refresh.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &BaseState::changed, this, &CourseListModel::refresh);
    refresh();
}

void CourseListModel::refresh()
{
    // The copy shares the store's buffer. While m_courses holds its share, a change to the store's
    // list detaches into a new buffer, so equal pointers and sizes below mean the same courses.
    QList<ProductVariantModel> courses =
        m_store ? m_store->productVariants().value_or(QList<ProductVariantModel>()) : QList<ProductVariantModel>();
    CourseTabs tabs = CourseTabs::sort(courses);
    // A change of status alone ("Fectching" over the list shown) leaves the rows as they are, so
    // the views keep their delegates instead of making them all again.
    if (courses.constData() == m_courses.constData() && courses.size() == m_courses.size()
        && tabs.enrolled == m_tabs.enrolled && tabs.unenrolled == m_tabs.unenrolled && tabs.expired == m_tabs.expired)
        return;
    beginResetModel();
    std::swap(m_courses, courses);
    m_tabs = std::move(tabs);
    endResetModel();
    // After the swap this is the old list, let go only once the reset has ended.
    release(std::move(courses));
    emit countsChanged();
}

void CourseListModel::setTab(int tab)
{
    if (tab < 0 || tab > 2 || tab == int(m_tab))
        return;
    // Rows present in both tabs keep their delegates and only take new values; the views then
    // create or drop delegates just for the difference in length.
    const int before = rowCount();
    const int after = int(m_tabs.of(CourseTab(tab)).size());
    // Going from 5 rows to 3 removes rows 3 and 4, then reports 0 to 2 as changed; from 2 to 5 it
    // inserts 2 to 4, then reports 0 and 1. m_tab changes between begin and end because rowCount
    // reads it: views must see the old count before and the new one after.
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_tab = CourseTab(tab);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_tab = CourseTab(tab);
        endInsertRows();
    } else {
        m_tab = CourseTab(tab);
    }
    if (const int kept = std::min(before, after); kept > 0)
        emit dataChanged(index(0), index(kept - 1));
    emit tabChanged();
}

const ProductVariantModel *CourseListModel::courseAt(int row) const
{
    const QList<int> &rows = m_tabs.of(m_tab);
    // The pointer leads into m_courses, so it must not be kept across a refresh.
    return row >= 0 && row < rows.size() ? &m_courses[rows[row]] : nullptr;
}

int CourseListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tabs.of(m_tab).size());
}

QVariant CourseListModel::data(const QModelIndex &index, int role) const
{
    const ProductVariantModel *course = courseAt(index.row());
    if (!course)
        return {};
    const QString none("");
    switch (role) {
    case ProductVariantIDRole: return course->productVariantID.value_or(none);
    case ProductTitleRole: return course->product ? course->product->productTitle.value_or(none) : none;
    case Qt::DisplayRole:
    case ProductVariantTitleRole: return course->productVariantTitle.value_or(none);
    case ThumbnailPathRole: return course->productVariantThumbnailPath.value_or(none);
    case HasRatingRole:
    case RatingRole: {
        const std::optional<QString> rating = shownRating(*course);
        if (role == HasRatingRole)
            return rating.has_value();
        return rating.value_or(QStringLiteral("n/a"));
    }
    case ExpiryDateRole: return formatExpiryDate(course->getExpiryDate());
    case ExpiryLabelRole:
        if (!course->getExpiryDate())
            return none;
        return course->isProductVariantExpired() ? tr("Expired At: ") : tr("Expires At: ");
    case IsExpiredRole: return course->isProductVariantExpired();
    case IsEndedRole: return course->isProductEnded();
    case IsBlockedRole: return course->isProductBlocked();
    case IsUnenrolledRole: return course->isProductUnenrolled();
    default: return {};
    }
}

QHash<int, QByteArray> CourseListModel::roleNames() const
{
    // Qt::DisplayRole gets no name here, so QML delegates read the title as productVariantTitle.
    return {{ProductVariantIDRole, "productVariantID"},
            {ProductTitleRole, "productTitle"},
            {ProductVariantTitleRole, "productVariantTitle"},
            {ThumbnailPathRole, "thumbnailPath"},
            {HasRatingRole, "hasRating"},
            {RatingRole, "rating"},
            {ExpiryDateRole, "expiryDate"},
            {ExpiryLabelRole, "expiryLabel"},
            {IsExpiredRole, "isExpired"},
            {IsEndedRole, "isEnded"},
            {IsBlockedRole, "isBlocked"},
            {IsUnenrolledRole, "isUnenrolled"}};
}
