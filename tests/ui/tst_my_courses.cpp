/*
 * Drives the My Courses controller, and then its whole screen, against a fake backend whose
 * /user/me answer decides the outcome. A signed-in fixture stores a session and registers that
 * answer; a second fixture built on it adds a window at a chosen width. A test starts the
 * controller or opens the screen, waits for the load state to settle, then compares tabs, rows,
 * navigation, dialogs or layout. The clock, dialog history, navigator and stores are process-wide,
 * so the clock is fixed and the dialog history cleared before a test runs. Answers have to be
 * registered before the request they serve.
 */
#include "components/dialog_host.h"
#include "courses/my_courses_controller.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "store/product_Variants.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include "utils/clock.h"
#include <QQuickStyle>
#include <QSettings>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// The plugin is linked statically, so nothing else refers to it; this reference keeps it in the
// binary, where the QML engine can find its types.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
using Reply = FakeBackend::Reply;

// One course of each kind; "now" is fixed at 2025-06-01 12:00 UTC.
const QByteArray kCourses = R"([
  {"productVariantID":"enrolled","productVariantTitle":"Algebra","productVariantStatus":"Active",
   "subscriptionStatus":"Enrolled","rating":"4.5","expiresAt":"2025-12-31T00:00:00Z","product":{"productTitle":"Mathematics"}},
  {"productVariantID":"unenrolled","productVariantStatus":"Active","subscriptionStatus":"Unenrolled"},
  {"productVariantID":"expired","productVariantStatus":"Active","subscriptionStatus":"Enrolled",
   "expiresAt":"2025-05-01T00:00:00Z","product":{"productTitle":"Physics"}},
  {"productVariantID":"blocked","productVariantStatus":"Active","subscriptionStatus":"Blocked"},
  {"productVariantID":"unenrolledEnded","productVariantStatus":"Active","subscriptionStatus":"Unenrolled",
   "endDate":"2025-05-01T00:00:00Z"},
  {"productVariantID":"draft","productVariantStatus":"DrAfT","subscriptionStatus":"Enrolled"},
  {"productVariantID":"future","productVariantStatus":"Active","subscriptionStatus":"Enrolled",
   "startDate":"2025-07-01T00:00:00Z"}
])";

// Splices `courses` into the profile as raw text, so it has to be a complete JSON array: `[]`
// gives a student with no courses. The id and name match what signIn stores.
Reply me(const QByteArray &courses)
{
    return FakeBackend::payload(R"({"id":"u1","firstName":"Ada","lastName":"Lovelace","productVariants":)" + courses
                                + "}");
}

// A failure without any HTTP status: the connection closes instead of answering, which the
// controller reports as "connectionFailed" when it has no list yet.
Reply dropped()
{
    Reply r;
    r.dropConnection = true;
    return r;
}

// Writes the stored session directly, without going through the sign-in screen. Both writes are
// awaited, so a controller started next finds the token and the user together.
void signIn(TestEnv &env)
{
    awaitTask(env.preferences()->setString("token", "tok1"));
    awaitTask(env.preferences()->setString("auth_user", R"({"id":"u1","firstName":"Ada","lastName":"Lovelace"})"));
}

// Adds the result of the path comparison, 1 or 0, for each recorded request. Tests compare the
// count before and after an action to tell a reload from a mere redraw.
int meRequests(const FakeBackend &backend)
{
    int n = 0;
    for (const auto &request : backend.requests())
        n += request.path == "/user/me";
    return n;
}

// Reads through the model's role as a view would, in row order, so a comparison with a list checks
// the sorting as well as which courses are there.
QStringList rowIds(CourseListModel &model)
{
    QStringList ids;
    for (int i = 0; i < model.rowCount(); ++i)
        ids << model.data(model.index(i), CourseListModel::ProductVariantIDRole).toString();
    return ids;
}

// A signed-in student, over a backend answering /user/me with `reply`.
struct SignedIn
{
    // Declared before `env`, whose initializer needs the server's address. Destruction runs the
    // other way round, so the environment goes while the server still exists.
    FakeBackend backend;
    TestEnv env{backend.baseUrl()};

    explicit SignedIn(const Reply &reply)
    {
        signIn(env);
        backend.on("GET", "/user/me", reply);
    }
};

// My Courses on screen for a signed-in student with kCourses.
struct CoursesOnScreen : SignedIn
{
    // Created in the constructor body, once the base has stored the session and registered the
    // answer, because the screen starts loading when it is made. As a member of the derived struct
    // it is also destroyed before the environment and the backend.
    std::unique_ptr<ScreenHost> host;

    // The default width gives the one-column "courseList" view, which the tests that look that
    // item up depend on; at 1099 the screen shows "courseGrid" instead.
    explicit CoursesOnScreen(int width = 649) : SignedIn(me(kCourses))
    {
        host = std::make_unique<ScreenHost>(Route::MyCourses, QVariant(), QSize(width, 800));
    }
};

// Looks for the effects library among the files mapped into this process. It also returns false
// when the map cannot be read, so a caller has to check that /proc/self/maps exists before
// trusting a false.
bool graphicalEffectsLoaded()
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("qtgraphicaleffects");
}
} // namespace

// The My Courses controller and screen against a real HTTP server on loopback.
class TestMyCourses : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before any Qt Quick Controls type is loaded, so it is set once
    // ahead of all tests.
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        // The dates in kCourses are judged against this moment: an expiry on 2025-05-01 is past, a
        // start on 2025-07-01 is still to come.
        Clock::setFixed(QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC));
        // The host outlives a single test, and sessionEnds compares the size of its history, so
        // dialogs of earlier tests must not be counted.
        DialogHost::instance()->clearHistory();
    }
    void cleanup() { Clock::reset(); }

    // Seven courses come in and four are counted: the blocked one, the draft (its status matched
    // whatever the letter case) and the one that has not started appear under no tab.
    void tabsAndCounts()
    {
        SignedIn student(me(kCourses));
        MyCoursesController controller;
        // The state is "loading" even before start(), so a test can wait for it to change without
        // first having to catch the load beginning.
        QCOMPARE(enumText(controller.loadState()), QString("loading"));
        controller.start();
        QVERIFY(waitFor([&] { return enumText(controller.loadState()) == "loaded"; }));

        QVERIFY(controller.authenticated());
        QCOMPARE(controller.tabLabels(), (QStringList{"Enrolled (1)", "Unenrolled (1)", "Expired (2)"}));
        QCOMPARE(rowIds(controller.courseModel()), QStringList{"enrolled"});
        controller.selectCourseTab(1);
        QCOMPARE(controller.selectedCourseTab(), 1);
        QCOMPARE(rowIds(controller.courseModel()), QStringList{"unenrolled"});
        controller.selectCourseTab(2);
        // "unenrolledEnded" is here although its subscription is Unenrolled: its endDate has
        // passed, and that outweighs the subscription status.
        QCOMPARE(rowIds(controller.courseModel()), (QStringList{"expired", "unenrolledEnded"}));
        QCOMPARE(controller.userFullName(), QString("Ada Lovelace"));
    }

    void courseArea_data()
    {
        QTest::addColumn<QByteArray>("courses");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("emptyText");
        // A list with no courses at all makes the area "blank", while a list whose courses all
        // fall outside the selected tab makes it "empty". The tab's text is available in both
        // cases.
        QTest::newRow("empty list: blank") << QByteArray("[]") << 0 << "blank"
                                           << "No enrolled courses";
        QTest::newRow("no enrolled course") << QByteArray(
            R"([{"productVariantID":"u","productVariantStatus":"Active","subscriptionStatus":"Unenrolled"}])")
                                            << 0 << "empty"
                                            << "No enrolled courses";
        // The draft appears under no tab, yet it still makes the list non-empty, so the state is
        // "empty" and not "blank".
        QTest::newRow("only a draft: blank tab, not blank area") << QByteArray(
            R"([{"productVariantID":"d","productVariantStatus":"draft","subscriptionStatus":"Enrolled"}])")
                                                                 << 2 << "empty"
                                                                 << "No expired courses";
    }
    void courseArea()
    {
        QFETCH(QByteArray, courses);
        QFETCH(int, tab);
        SignedIn student(me(courses));
        MyCoursesController controller;
        controller.start();
        // Waits for the end of loading rather than for the expected state, so a wrong result shows
        // up in the comparison below with its actual value instead of as a timeout.
        QVERIFY(waitFor([&] { return enumText(controller.loadState()) != "loading"; }));
        controller.selectCourseTab(tab);
        QTEST(enumText(controller.loadState()), "area");
        QTEST(controller.emptyTabText(), "emptyText");
    }

    // The rows are made again only when the list or its tabs change: a notification over the
    // list shown leaves them (and the views' delegates) alone, a course that expired since the
    // last sort moves tab on the next one, and a fresh list replaces them.
    void rowsResetOnlyOnChange()
    {
        SignedIn student(me(kCourses));
        MyCoursesController controller;
        controller.start();
        QVERIFY(waitFor([&] { return enumText(controller.loadState()) == "loaded"; }));
        // The list can be shown before the refresh has finished. Waiting for the end keeps resets
        // of the first load out of the spy created below.
        QVERIFY(waitFor([&] { return !controller.refreshing(); }));
        CourseListModel &model = controller.courseModel();
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        ProductVariantState *store = StoreRegistry::instance().productVariantState();

        // Announces a change by hand with the list and the clock as they were. The controller
        // reacts within the emit, so the count can be checked at once.
        emit store->changed();
        QCOMPARE(resets.count(), 0);
        QCOMPARE(rowIds(model), QStringList{"enrolled"});

        // At this date "enrolled" has expired (2025-12-31) and "future" has begun (2025-07-01), so
        // the first tab goes from one to the other although the list itself is the same. Both
        // moves make a single reset.
        Clock::setFixed(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
        emit store->changed();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(rowIds(model), QStringList{"future"});

        // Without a cached copy, the reload's only new list is the fresh one.
        QVERIFY(waitFor([&] { return student.env.preferences()->containsKey(ProductVariantState::kCacheKey); }));
        awaitTask(student.env.preferences()->remove(ProductVariantState::kCacheKey));
        controller.reloadCourses();
        QVERIFY(waitFor([&] { return !controller.refreshing(); }));
        // The fresh list holds the same courses and still counts as a change: a reset follows the
        // arrival of a new list, not a difference in the ids shown.
        QCOMPARE(resets.count(), 2);
        QCOMPARE(rowIds(model), QStringList{"future"});
    }

    void failedLoadThenRetry()
    {
        SignedIn student(dropped());
        MyCoursesController controller;
        controller.start();
        QVERIFY(waitFor([&] { return enumText(controller.loadState()) == "connectionFailed"; }));

        // Registering the same method and path again replaces the earlier answer, so the next
        // request succeeds.
        student.backend.on("GET", "/user/me", me(kCourses));
        controller.reloadCourses();
        QVERIFY(waitFor([&] { return enumText(controller.loadState()) == "loaded"; }));
        QVERIFY(waitFor([&] { return !controller.refreshing(); })); // the list is saved, then the refresh ends

        // A later failure keeps the list on screen.
        student.backend.on("GET", "/user/me", dropped());
        controller.reloadCourses();
        QVERIFY(waitFor([&] { return !controller.refreshing(); }));
        // The two states part here: the store records that the last request failed, while the
        // controller goes on showing "loaded" because it still has a list.
        QCOMPARE(StoreRegistry::instance().productVariantState()->status(), QString(Status::ConnectionFailed));
        QCOMPARE(enumText(controller.loadState()), QString("loaded"));
    }

    void destinations()
    {
        SignedIn student(me(kCourses));
        MyCoursesController controller;
        QSignalSpy redraws(&controller, &MyCoursesController::changed);
        controller.start();
        QVERIFY(waitFor([&] { return enumText(controller.loadState()) == "loaded"; }));
        QCOMPARE(meRequests(student.backend), 1);
        QCOMPARE(controller.title(), QString("My Courses"));

        // Drops the signals of the first load, so the count below belongs to the navigation call
        // alone.
        redraws.clear();
        controller.tabNavigationChange(0); // already selected: nothing
        QCOMPARE(redraws.count(), 0);
        controller.initializeState(); // attached already: no second load
        // Gives a wrongly started request time to reach the backend; without the pause the count
        // would be 1 whether or not one was sent.
        runEventsFor();
        QCOMPARE(meRequests(student.backend), 1);

        controller.tabNavigationChange(1);
        QCOMPARE(controller.selectedNavIndex(), 1);
        QCOMPARE(controller.title(), QString("Reminders"));
        controller.tabNavigationChange(2);
        QCOMPARE(controller.title(), QString("User Profile"));
        QCOMPARE(meRequests(student.backend), 1);
        // Only this return to index 0 reloads: moving to 1 and 2 left the count at 1, and
        // selecting 0 while it was already selected did nothing.
        controller.tabNavigationChange(0); // back to the courses: reload
        QCOMPARE(controller.selectedNavIndex(), 0);
        // The count is part of the condition because a "loaded" state by itself would not show
        // that a second request had been made.
        QVERIFY(
            waitFor([&] { return meRequests(student.backend) == 2 && enumText(controller.loadState()) == "loaded"; }));
    }

    // The session ends while My Courses is shown: sign-in replaces the stack, with "Session
    // Expired" when the backend ended it (no stored session, a sign-out by the API client) and
    // without it when the student chose "Logout".
    void sessionEnds_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("expiredDialog");
        QTest::newRow("no stored session") << "no session" << true;
        QTest::newRow("signed out by the backend") << "backend" << true;
        QTest::newRow("student chose Logout") << "student" << false;
    }
    void sessionEnds()
    {
        QFETCH(QString, ending);
        QFETCH(bool, expiredDialog);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // Without a stored token, start() by itself has to lead to the sign-in screen, so that row
        // skips the load and the logout below.
        if (ending != "no session")
            signIn(env);
        backend.on("GET", "/user/me", me(kCourses));
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        // Has no parent: the connection below deletes it when the stack is replaced, and the
        // QPointer shows whether that happened.
        auto *controller = new MyCoursesController;
        QPointer<MyCoursesController> alive = controller;
        // The root would destroy the screen when the stack is replaced.
        connect(Navigator::instance(), &Navigator::replaceAllRequested, controller, &QObject::deleteLater);
        controller->start();
        if (ending != "no session") {
            QVERIFY(waitFor([&] { return enumText(controller->loadState()) == "loaded"; }));
            QCOMPARE(Navigator::instance()->screens(), QStringList{"MyCourses"});
            // Both endings sign out, but the path tells them apart: through the controller it is
            // the student's choice and brings no dialog, while straight through the auth state it
            // counts as ended from outside.
            if (ending == "student")
                controller->logout();
            else
                StoreRegistry::instance().authState()->logout();
        }
        QVERIFY(waitFor([&] { return Navigator::instance()->screens() == QStringList{"SignInWithEmail"}; }));
        // Leaves time for a late or a second dialog, so the comparison below means exactly one, or
        // none.
        runEventsFor(100);
        QCOMPARE(DialogHost::instance()->history().size(), expiredDialog ? 1 : 0);
        if (expiredDialog) {
            const DialogHost::Shown shown = DialogHost::instance()->history().constLast();
            QCOMPARE(shown.title, QString("Session Expired"));
            QCOMPARE(shown.text, QString("Please login again"));
            QCOMPARE(shown.button, QString("Ok"));
        }
        // deleteLater() only queues the deletion. Sending the queued events here carries it out
        // before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
        QVERIFY(!env.preferences()->getString("token"));

        // A closed screen no longer listens.
        awaitTask(StoreRegistry::instance().authState()->logout());
        // The same size as before: this second logout reached no controller that could add another
        // "Session Expired".
        QCOMPARE(DialogHost::instance()->history().size(), expiredDialog ? 1 : 0);
    }

    // A settings file from before the course list had a file of its own: My Courses opens with
    // the list it holds, and the list has moved out of the settings file.
    void oldSettingsFileOpensWithItsList()
    {
        FakeBackend backend;
        // The fresh list is empty on purpose: a card for "enrolled" can then come only from the
        // list in the old file.
        Reply slow = me("[]");
        slow.delayMs = 3000;
        backend.on("GET", "/user/me", slow);
        TestEnv env(backend.baseUrl());
        {
            // The inner block ends this QSettings, which writes its value to disk, before the
            // store is configured on the same file.
            QSettings old(env.settingsFile(), QSettings::IniFormat);
            old.setValue(ProductVariantState::kCacheKey, QString::fromUtf8(kCourses));
        }
        // Configured again now that the old list is on disk, and before signIn, so that the
        // session is written to the store the screen will use.
        PreferenceStore::configure(env.settingsFile(), CredentialStore::memory());
        signIn(env);

        ScreenHost host(Route::MyCourses, {}, QSize(649, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        // The fresh list (empty) comes seconds after its request, which follows the cached list.
        QVERIFY(waitFor([&] { return findItem(host.screen(), "courseCard_enrolled") != nullptr; }));
        // The file is read next through a separate QSettings, so pending saves have to be on disk
        // first.
        env.preferences()->waitForSaves();
        QVERIFY(!QSettings(env.settingsFile(), QSettings::IniFormat).contains(ProductVariantState::kCacheKey));
        // Together with the line above this shows a move and not a loss: the settings file no
        // longer has the key, the store still does.
        QVERIFY(env.preferences()->containsKey(ProductVariantState::kCacheKey));
    }

    // The profile page's picture effects bring a shader compiler with megabytes of static data:
    // My Courses loads them only once the profile is opened.
    void profileEffectsLoadWhenOpened()
    {
        if (!QFile::exists("/proc/self/maps"))
            QSKIP("needs /proc/self/maps");
        // A library loaded by an earlier test stays mapped, so the check for "not loaded yet"
        // could not succeed and the test would say nothing about this screen.
        if (graphicalEffectsLoaded())
            QSKIP("an earlier test loaded the effects");
        CoursesOnScreen onScreen;
        QQuickItem *screen = onScreen.host->screen();
        QVERIFY2(screen, qPrintable(onScreen.host->error()));
        QVERIFY(waitFor([&] { return findItem(screen, "courseList") != nullptr; }));
        QVERIFY(!graphicalEffectsLoaded());

        // Index 2 is the "User Profile" destination; opening it is what creates ProfilePage and,
        // with it, loads the effects.
        screen->findChild<MyCoursesController *>()->tabNavigationChange(2);
        QVERIFY(waitFor([&] { return findItem(screen, "ProfilePage") != nullptr; }));
        QVERIFY(graphicalEffectsLoaded());
    }

    // A reload shows no spinner at first, so a quick one does not flash it; one that lasts shows
    // it after a moment, until the list is back.
    void spinnerOnlyWhenTheWaitLasts()
    {
        CoursesOnScreen onScreen;
        QQuickItem *screen = onScreen.host->screen();
        QVERIFY2(screen, qPrintable(onScreen.host->error()));
        auto *controller = screen->findChild<MyCoursesController *>();
        QVERIFY(waitFor([&] { return !controller->refreshing() && findItem(screen, "courseList"); }));
        QQuickItem *loading = findItem(screen, "coursesLoading");
        // Looked up by class, since any busy indicator inside the loading item will do. It is
        // found while hidden, so its visibility can be followed from the start of the reload.
        QQuickItem *spinner = findByClass(loading, "QQuickBusyIndicator", [](QQuickItem *) { return true; });
        QVERIFY(spinner);

        Reply slow = me(kCourses);
        slow.delayMs = 1500;
        onScreen.backend.on("GET", "/user/me", slow);
        // No cached copy to show meanwhile: the first load's copy is written, then removed.
        PreferenceStore *preferences = onScreen.env.preferences();
        QVERIFY(waitFor([&] { return preferences->containsKey(ProductVariantState::kCacheKey); }));
        awaitTask(preferences->remove(ProductVariantState::kCacheKey));
        controller->reloadCourses();
        // Checked straight after the call, before any events run: the loading area has to replace
        // the list at once, with its spinner still hidden.
        QVERIFY(loading->isVisible());
        QVERIFY(!spinner->isVisible());
        // The limit of 1400 is below the reply's delay of 1500, so the spinner has to appear while
        // the answer is still outstanding.
        QVERIFY(waitFor([&] { return spinner->isVisible(); }, 1400));
        QVERIFY(waitFor([&] { return !loading->isVisible(); }));
        QVERIFY(findItem(screen, "courseList"));
    }

    // A reload hides the course view behind the loading state, then shows the same view with
    // the fresh list: the view is not made again for each list.
    void reloadKeepsTheCourseView()
    {
        CoursesOnScreen onScreen;
        QQuickItem *screen = onScreen.host->screen();
        QVERIFY2(screen, qPrintable(onScreen.host->error()));
        auto *controller = screen->findChild<MyCoursesController *>();
        QVERIFY(waitFor([&] { return !controller->refreshing() && findItem(screen, "courseCard_enrolled"); }));
        // A QPointer turns null when its item is destroyed, so it can tell at the end whether this
        // very view lived through the reload.
        QPointer<QQuickItem> list = findItem(screen, "courseList");
        QVERIFY(list && list->isVisible());

        // A different course id, so that its card can come only from the second answer and not
        // from the first list.
        onScreen.backend.on(
            "GET", "/user/me",
            me(R"([{"productVariantID":"fresh","productVariantStatus":"Active","subscriptionStatus":"Enrolled"}])"));
        controller->reloadCourses();
        QVERIFY(!list->isVisible());
        QVERIFY(waitFor([&] {
            QQuickItem *card = findItem(screen, "courseCard_fresh");
            return !controller->refreshing() && card && card->isVisible();
        }));
        QVERIFY(list);
        // The old view still being alive is not enough: it also has to be the one the screen now
        // finds under that name, not left beside a replacement.
        QCOMPARE(findItem(screen, "courseList"), list.data());
        QVERIFY(list->isVisible());
    }

    // The whole screen at the widths where its layout changes.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rail");
        QTest::addColumn<bool>("bottomBar");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("pullToRefresh");
        QTest::addColumn<bool>("heading");
        // 1099 and 1100 stand on either side of the switch from bottom bar to rail, where the logo
        // also appears. At 1400 the grid has four columns, the heading is shown and
        // pull-to-refresh is off.
        QTest::newRow("649") << 649 << false << true << false << "courseList" << 1 << true << false;
        QTest::newRow("1099") << 1099 << false << true << false << "courseGrid" << 2 << true << false;
        QTest::newRow("1100") << 1100 << true << false << true << "courseGrid" << 2 << true << false;
        QTest::newRow("1400") << 1400 << true << false << true << "courseGrid" << 4 << false << true;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        CoursesOnScreen onScreen(width);
        QQuickWindow &window = onScreen.host->window();
        QQuickItem *screen = onScreen.host->screen();
        QVERIFY2(screen, qPrintable(onScreen.host->error()));
        // Clicks and the grabbed picture need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto find = [&](const char *name) { return findItem(screen, name); };
        // False for an item that is hidden and for one that was never created, so the layout may
        // do either for the parts a width leaves out.
        auto shown = [&](const char *name) {
            QQuickItem *item = find(name);
            return item && item->isVisible();
        };
        QVERIFY(waitFor([&] { return shown("courseCard_enrolled"); }));

        QTEST(shown("navigationRail"), "rail");
        QTEST(shown("bottomNavigation"), "bottomBar");
        QTEST(shown("appBarLogo"), "logo");
        // The user menu has no column of its own: it appears at the same widths as the logo, and
        // the title below at the others.
        QTEST(shown("userMenu"), "logo");
        QCOMPARE(shown("appBarTitle"), !shown("appBarLogo"));
        QTEST(shown("coursesHeading"), "heading");
        QFETCH(QString, view);
        QQuickItem *courses = find(view.toLatin1().constData());
        QVERIFY(courses && courses->isVisible());
        QTEST(courses->property("columns").toInt(), "columns");
        QTEST(courses->property("pullToRefresh").toBool(), "pullToRefresh");
        QCOMPARE(find("courseTab0")->property("text").toString(), QString("Enrolled (1)"));
        QCOMPARE(find("courseTab2")->property("text").toString(), QString("Expired (2)"));

        // The enrolled card: amber badge with the rating, and its expiry line.
        QQuickItem *card = find("courseCard_enrolled");
        QQuickItem *badge = findItem(card, "ratingBadge");
        // The value is read as alpha, red, green, blue: FF is opaque, then FA, AE and 29.
        QCOMPARE(badge->property("color").value<QColor>(), QColor::fromRgba(0xFFFAAE29));
        QCOMPARE(findItem(card, "ratingText")->property("text").toString(), QString("4.5"));
        QCOMPARE(findItem(card, "expiryText")->property("text").toString(), QString("Expires At: "));
        QCOMPARE(findItem(card, "expiryDateText")->property("text").toString(), QString("31/Dec/2025"));
        QVERIFY(findItem(card, "enrolled-header-img"));

        if (!qEnvironmentVariableIsEmpty("MYCOURSES_SHOTS")) {
            // Pictures are taken only when the variable is set; the pause lets the window finish
            // drawing before the grab.
            runEventsFor(600);
            window.grabWindow().save(QString("/tmp/mycourses-%1.png").arg(width));
        }

        // No rating: a grey "n/a" badge, and no expiry line without dates.
        QQuickItem *tab1 = find("courseTab1");
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          tab1->mapToScene(QPointF(tab1->width() / 2, tab1->height() / 2)).toPoint());
        QVERIFY(waitFor([&] { return shown("courseCard_unenrolled"); }));
        QQuickItem *other = find("courseCard_unenrolled");
        QCOMPARE(findItem(other, "ratingBadge")->property("color").value<QColor>(), QColor("grey"));
        QCOMPARE(findItem(other, "ratingText")->property("text").toString(), QString("n/a"));
        // The line exists in this card too and is merely hidden, unlike an item that is not
        // created.
        QVERIFY(!findItem(other, "expiryLine")->isVisible());

        // Tapping it shows its dialog; a tap outside closes it.
        QTest::mouseClick(&window, Qt::LeftButton, {}, other->mapToScene(QPointF(20, 20)).toPoint());
        QVERIFY(waitFor([&] { return DialogHost::instance()->current() != nullptr; }));
        QCOMPARE(DialogHost::instance()->history().constLast().title, QString("Course Unenrolled!"));
        // Closing may destroy the dialog, so it is held by a pointer that turns null instead of
        // dangling.
        QPointer<QObject> dialog = DialogHost::instance()->current();
        // The dialog has to be fully open before the outside click, so that the click acts on it
        // and not on a dialog still appearing.
        QVERIFY(waitFor([&] { return dialog->property("opened").toBool(); }));
        // The window is 800 high, so this point lies in the bottom left corner, away from the
        // dialog.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(3, 790));
        // Closed means either destroyed or just no longer visible; the null check comes first
        // because the property cannot be read from a destroyed dialog.
        QVERIFY(waitFor([&] { return dialog.isNull() || !dialog->property("visible").toBool(); }));
    }
};

LMS_QUICK_TEST_MAIN(TestMyCourses)
#include "tst_my_courses.moc"
