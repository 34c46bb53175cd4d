/*
 * Runs the courses page: checks the sign-in, loads the course list into a tabbed model and works
 * out which state the page shows. prepare() may attach the store early when a cached list is
 * ready; the start then goes through run() to initializeState(), which attaches the store if that
 * is still to be done and requests the courses. Signals of the store, the model and the session
 * are passed on as changed or userChanged, and the getters compute their values afresh from the
 * current state.
 */
#include "courses/my_courses_controller.h"
#include "components/session_watcher.h"
#include "content/saved_material_action.h"
#include "courses/course_tap.h"
#include "platform/preference_store.h"
#include "router/navigator.h"
#include "store/auth.module.h"
#include "store/product_Variants.module.h"
#include "store/statuses.h"
#include "store/store_registry.h"
#include "store/system_parameters.module.h"
#include "utils/Logger.h"
#include "utils/guarded.h"
#include <QLocale>
#include <utility>

MyCoursesController::MyCoursesController(QObject *parent)
    : ScreenController(parent), m_session(new SessionWatcher(this))
{
    connect(m_session, &SessionWatcher::sessionChanged, this, &MyCoursesController::userChanged);
    connect(&m_model, &CourseListModel::countsChanged, this, &MyCoursesController::changed);
    connect(&m_model, &CourseListModel::tabChanged, this, &MyCoursesController::changed);
}

QStringList MyCoursesController::tabLabels() const
{
    return {tr("Enrolled (%1)").arg(enrolledCount()), tr("Unenrolled (%1)").arg(unenrolledCount()),
            tr("Expired (%1)").arg(expiredCount())};
}

QString MyCoursesController::title() const
{
    static const QString titles[] = {"My Courses", "Reminders", "User Profile"};
    // tabNavigationChange() accepts only 0 to 2, which keeps the index inside this array.
    return titles[m_navIndex];
}

bool MyCoursesController::authenticated() const
{
    return m_auth && m_auth->status() == Status::Authenticated;
}

ScreenController::LoadState MyCoursesController::loadState() const
{
    // Until the store is attached there is no status to go by: show the loading indicator.
    const QString status = m_store ? m_store->status() : QString(Status::None);
    // Tested before the courses are looked at, so a new fetch reports Loading even while the model
    // still holds a list.
    if (status == Status::None || status == Status::Fetching)
        return LoadState::Loading;
    // A failed load with courses still in the model falls through, so the page goes on showing
    // them.
    if (status != Status::Fetched && !m_model.hasCourses())
        return LoadState::ConnectionFailed;
    if (!m_model.hasCourses())
        return LoadState::Blank;
    // Empty means that courses exist but the selected tab has none; with no courses at all the
    // result is Blank.
    return m_model.rowCount() == 0 ? LoadState::Empty : LoadState::Loaded;
}

bool MyCoursesController::offline() const
{
    return m_store && m_store->status() == Status::ConnectionFailed && m_model.hasCourses();
}

QString MyCoursesController::offlineText() const
{
    if (!offline())
        return {};
    // Without a ready preference store the date is invalid, and the text then ends with no time.
    PreferenceStore *preferences = PreferenceStore::instanceIfReady();
    const QDateTime savedAt = preferences ? preferences->ownFileSavedAt(ProductVariantState::kCacheKey) : QDateTime();
    return tr("Offline — saved copy from %1").arg(QLocale().toString(savedAt.toLocalTime(), QLocale::ShortFormat));
}

QString MyCoursesController::emptyTabText() const
{
    static const char *const texts[] = {QT_TR_NOOP("No enrolled courses"), QT_TR_NOOP("No unenrolled courses"),
                                        QT_TR_NOOP("No expired courses")};
    return tr(texts[m_model.tab()]);
}

QString MyCoursesController::userFirstName() const
{
    const std::optional<QString> first = m_auth && m_auth->user() ? m_auth->user()->firstName : std::nullopt;
    // An absent name becomes one space, while a present but empty one stays empty. With both names
    // absent, userFullName() gives three spaces.
    return first.value_or(QStringLiteral(" "));
}

QString MyCoursesController::userFullName() const
{
    const std::optional<QString> last = m_auth && m_auth->user() ? m_auth->user()->lastName : std::nullopt;
    return userFirstName() + ' ' + last.value_or(QStringLiteral(" "));
}

void MyCoursesController::onStart()
{
    m_auth = StoreRegistry::instance().authState();
    m_session->watch();
    run();
}

QCoro::Task<void> MyCoursesController::run()
{
    // The parameters only need to be loaded here; a redraw follows their arrival.
    [](MyCoursesController *self) -> QCoro::Task<void> {
        // The controller comes in as an argument because captures would die with the temporary
        // lambda, while parameters live on in the coroutine across this wait.
        co_await guarded(self,
                         [] { return StoreRegistry::instance().systemParameterState()->fetchSystemParameters(); });
        emit self->changed();
    }(this);
    QPointer<AuthState> auth = m_auth;
    const bool signedIn = auth ? co_await guarded(this, [&] { return auth->checkIsAuthenticated(); }) : false;
    emit userChanged();
    emit changed();
    if (signedIn)
        initializeState();
    else if (auth)
        auth->logout();
}

void MyCoursesController::prepare()
{
    if (isStarted() || m_store)
        return;
    m_auth = StoreRegistry::instance().authState();
    emit userChanged();
    // The list the store has just read from the cached copy (the caller read it first): the first
    // load goes on from it. Without a cached copy the page loads as it does when built on show.
    PreferenceStore *preferences = PreferenceStore::instanceIfReady();
    ProductVariantState *store = StoreRegistry::instance().productVariantState();
    // Only a fetched, non-empty list backed by a cached copy is taken over. Otherwise the store
    // stays unattached and loadState() keeps reporting Loading.
    if (!preferences || !preferences->containsKey(ProductVariantState::kCacheKey) || store->status() != Status::Fetched
        || !store->productVariants() || store->productVariants()->isEmpty())
        return;
    attachStore();
    m_cachedListShown = true;
}

void MyCoursesController::attachStore()
{
    // Attaching once keeps the signal from being connected twice, which would repeat each store
    // change.
    if (m_store)
        return;
    m_store = StoreRegistry::instance().productVariantState();
    connect(m_store, &BaseState::changed, this, &MyCoursesController::changed);
    m_model.setStore(m_store);
}

void MyCoursesController::initializeState(bool isForceRefresh)
{
    Logger::Log("MyCourses", QStringLiteral("initializeState Called"));
    if (m_loadStarted && !isForceRefresh)
        return;
    attachStore();
    m_loadStarted = true;
    // The exchange is evaluated first and clears the flag even on a forced refresh. The argument
    // is therefore true only for the first load after a successful prepare(), and only if that
    // load is not forced.
    m_store->getCurrentUserProductVariants(std::exchange(m_cachedListShown, false) && !isForceRefresh);
}

void MyCoursesController::tabNavigationChange(int index)
{
    if (index == m_navIndex || index < 0 || index > 2)
        return;
    // Coming back to the first page forces a new request past the m_loadStarted check; choosing
    // the page already shown has returned above.
    if (index == 0)
        initializeState(true);
    m_navIndex = index;
    emit changed();
}

void MyCoursesController::selectCourseTab(int index)
{
    m_model.setTab(index);
}

void MyCoursesController::reloadCourses()
{
    // m_refreshing stays set until the request ends, so another pull in the meantime starts
    // nothing.
    if (m_store && !m_refreshing)
        refresh();
}

QCoro::Task<void> MyCoursesController::refresh()
{
    m_refreshing = true;
    emit changed();
    co_await guarded(this, [this] { return m_store->getCurrentUserProductVariants(); });
    m_refreshing = false;
    emit changed();
}

void MyCoursesController::logout()
{
    if (m_auth)
        m_auth->logout(AuthState::SessionEnd::SignedOut);
}

bool MyCoursesController::openCourse(int row)
{
    const ProductVariantModel *course = m_model.courseAt(row);
    if (!course)
        return false;
    // Navigation may reset the model; act on a copy.
    const ProductVariantModel chosen = *course;
    // True only when the course screen was pushed; a row without a course or a tap answered by a
    // dialog gives false.
    return tapCourse(chosen) == CourseTapOutcome::Open;
}

QString MyCoursesController::signOutWarning() const
{
    // The leading :: selects the free function; without it the method would call itself endlessly.
    return ::signOutWarning();
}

void MyCoursesController::openDownloads()
{
    Navigator::instance()->pushNamed(Route::Downloads);
}
