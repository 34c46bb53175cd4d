#pragma once
#include "components/screen_controller.h"
#include "store/course_list_model.h"
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>

class AuthState;
class ProductVariantState;
class SessionWatcher;

// The My Courses frame: the destination (courses, reminders, profile), the course tab and its
// counts, what the course area shows, the session-expired flow and the user menu.
class MyCoursesController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(int selectedNavIndex READ selectedNavIndex NOTIFY changed)
    Q_PROPERTY(int selectedCourseTab READ selectedCourseTab NOTIFY changed)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY changed)
    Q_PROPERTY(int enrolledCount READ enrolledCount NOTIFY changed)
    Q_PROPERTY(int unenrolledCount READ unenrolledCount NOTIFY changed)
    Q_PROPERTY(int expiredCount READ expiredCount NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY userChanged)
    Q_PROPERTY(QString emptyTabText READ emptyTabText NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool hasCourses READ hasCourses NOTIFY changed)
    Q_PROPERTY(QObject *courses READ courses CONSTANT)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY changed)
    Q_PROPERTY(QString userFirstName READ userFirstName NOTIFY userChanged)
    Q_PROPERTY(QString userFullName READ userFullName NOTIFY userChanged)
public:
    explicit MyCoursesController(QObject *parent = nullptr);

    int selectedNavIndex() const { return m_navIndex; }
    int selectedCourseTab() const { return m_model.tab(); }
    // "Enrolled (3)", "Unenrolled (1)", "Expired (2)".
    QStringList tabLabels() const;
    int enrolledCount() const { return m_model.enrolledCount(); }
    int unenrolledCount() const { return m_model.unenrolledCount(); }
    int expiredCount() const { return m_model.expiredCount(); }
    // The app bar title of the mobile and tablet layouts.
    QString title() const;
    bool authenticated() const;
    // What the course area shows: the loading indicator, the connection-failed view, nothing
    // (Blank: no list), the empty-tab text, or the courses.
    LoadState loadState() const override;
    // "No enrolled courses" and so on.
    QString emptyTabText() const;
    bool refreshing() const { return m_refreshing; }
    // The backend could not be reached and the cached list is shown.
    bool offline() const;
    // "Offline — saved copy from <when the list was cached>", "" online.
    QString offlineText() const;
    // The store holds a list with at least one course (in any tab, or in none).
    bool hasCourses() const { return m_model.hasCourses(); }
    QObject *courses() { return &m_model; }
    CourseListModel &courseModel() { return m_model; }
    // The first name, or a single space when there is none.
    QString userFirstName() const;
    // First and last name joined by a space; a missing part reads as a single space.
    QString userFullName() const;

    // For a page built before it is shown: it shows the cached list the store has just read, and
    // asks nothing of the backend until start().
    Q_INVOKABLE void prepare();
    Q_INVOKABLE void initializeState(bool isForceRefresh = false);
    Q_INVOKABLE void tabNavigationChange(int index);
    Q_INVOKABLE void selectCourseTab(int index);
    // The retry action of the connection-failed view and the pull-to-refresh.
    Q_INVOKABLE void reloadCourses();
    // The user menu's "Logout": the student signs out (no session-expired dialog).
    Q_INVOKABLE void logout();
    // What the sign-out confirmation says, "" when sign-out needs none (no saved files).
    Q_INVOKABLE QString signOutWarning() const;
    // The user menu's "Downloads": the saved materials.
    Q_INVOKABLE void openDownloads();
    // The tap on the card in `row` of the current tab; true when the course opened (otherwise
    // a dialog explains why not, or there is no such row).
    Q_INVOKABLE bool openCourse(int row);

signals:
    // The signed-in student, drawn in the user menu; `changed` covers the rest.
    void userChanged();

protected:
    // System parameters, session watching, session check.
    void onStart() override;

private:
    QCoro::Task<void> run();
    QCoro::Task<void> refresh();
    void attachStore();

    QPointer<AuthState> m_auth;
    QPointer<ProductVariantState> m_store;
    SessionWatcher *m_session;
    CourseListModel m_model;
    int m_navIndex = 0;
    bool m_refreshing = false;
    bool m_loadStarted = false;
    // prepare() found the cached list read: the first load goes on from it.
    bool m_cachedListShown = false;
};
