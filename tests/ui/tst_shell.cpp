/*
 * Checks the frame around the app's screens: route names and the pages they lead to, width
 * thresholds, state views, toasts, dialogs and the way from the splash to the first screen. The
 * smaller tests call one helper or build a piece of inline QML and look at its named items. The
 * tests at the end load Main.qml into an application engine and follow the shared Navigator and
 * Theme while the event loop runs, two of them with a FakeBackend that records the requests.
 * TestEnv is declared before the engine or window that relies on it, so it is destroyed after
 * them.
 */
#include "app_controller.h"
#include "components/dialog_host.h"
#include "components/screen_controller.h"
#include "components/toaster.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "router/route_generator.h"
#include "screen_host.h"
#include "store/product_Variants.module.h"
#include "store/settings.module.h"
#include "test_support.h"
#include "theme/theme.h"
#include "utils/responsive.h"
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// Items of that name under `root`, shown or not.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    // Walks the visual tree depth first and goes on below a match, so nested items of the same
    // name are counted too. `root` itself is included and must not be null.
    QList<QQuickItem *> out;
    if (root->objectName() == name)
        out << root;
    for (QQuickItem *child : root->childItems())
        out << itemsNamed(child, name);
    return out;
}
} // namespace

// The root window, routes, theme, toasts and the responsive helper, rendered offscreen.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    // Qt Quick Controls takes its style when it is first imported, so the style is set here,
    // before a test creates an engine.
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    void routeTable_data()
    {
        // `passesArgument` tells whether the route hands its argument on as the property
        // "argument"; false means that the page must not get it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("passesArgument");
        QTest::newRow("splash") << "/splash"
                                << "Splash" << false;
        QTest::newRow("onboarding") << "/onboarding"
                                    << "Onboarding" << false;
        QTest::newRow("login") << "/login"
                               << "Login" << false;
        QTest::newRow("register") << "/register"
                                  << "Register" << false;
        QTest::newRow("sign in") << "/signinwithemail"
                                 << "SignInWithEmail" << false;
        QTest::newRow("home") << "/home"
                              << "Home" << false;
        QTest::newRow("my courses") << "/mycourses"
                                    << "MyCourses" << false;
        QTest::newRow("course") << "/course"
                                << "CourseDetail" << true;
        QTest::newRow("devices") << "/deviceslist"
                                 << "DevicesList" << true;
        QTest::newRow("edit profile") << "/editprofile"
                                      << "EditProfilePage" << false;
        QTest::newRow("dynamic form") << "/dynamicform"
                                      << "DynamicForm" << true;
        QTest::newRow("forget password") << "/forgetpassword"
                                         << "ForgetPassword" << false;
        // The pages no route of the table above names.
        QTest::newRow("user verification") << QString(Route::UserVerification) << "ForgetPassword" << false;
        QTest::newRow("privacy policy") << QString(Route::PrivacyPolicy) << "PrivacyPolicy" << false;
        QTest::newRow("settings") << QString(Route::Setting) << "Setting" << false;
        QTest::newRow("tickets") << QString(Route::SupportTicket) << "SupportTicket" << false;
        QTest::newRow("ticket") << QString(Route::SupportTicketDetail) << "SupportTicketDetail" << true;
        QTest::newRow("new ticket") << QString(Route::CreateSupportTicket) << "CreateSupportTicket" << false;
        // The argument in routeTable() is a plain string, and a content page takes a map, so these
        // rows expect no "argument" property. routeProperties() has the map case for the exam.
        QTest::newRow("exam") << QString(Route::Exam) << "ExamContentView" << false;
        QTest::newRow("study material") << QString(Route::StudyMaterial) << "StudyMaterialContentView" << false;
        QTest::newRow("web video") << QString(Route::WebviewVideoPlayer) << "WebviewVideoPlayerPage" << false;
        QTest::newRow("in-app video") << QString(Route::InAppVideoPlayer) << "InAppVideoPlayer" << false;
        // Names are matched exactly: "/course" is a route, "/Course" is not and leads to the error
        // page like an unknown or empty name.
        QTest::newRow("case-sensitive") << "/Course"
                                        << "errorPage" << false;
        QTest::newRow("unknown") << "/nowhere"
                                 << "errorPage" << false;
        QTest::newRow("empty") << ""
                               << "errorPage" << false;
    }
    void routeTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, screen);
        QFETCH(bool, passesArgument);
        // Each route gets the same argument, so a row with false shows that it was dropped and not
        // merely absent.
        const PageRoute route = RouteGenerator::onGenerateRoute(name, QVariant("arg"));
        QCOMPARE(route.screen, screen);
        QCOMPARE(route.properties.value("argument"), passesArgument ? QVariant("arg") : QVariant());
        // The error page carries no route name: "/nowhere" gives the screen "errorPage" and an
        // empty route, not the name asked for.
        QCOMPARE(route.route, screen == "errorPage" ? QString() : name);
    }

    // The content pages take a map of their properties; the verification route opens the code
    // page in its other mode, which the recovery route leaves off.
    void routeProperties_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QVariantMap>("properties");
        const QVariantMap exam{{"redirectUrl", "https://exam.test/1"}, {"title", "Quiz"}};
        QTest::newRow("exam") << QString(Route::Exam) << QVariant(exam) << exam;
        QTest::newRow("exam, not a map") << QString(Route::Exam) << QVariant("arg") << QVariantMap();
        QTest::newRow("user verification")
            << QString(Route::UserVerification) << QVariant() << QVariantMap{{"isUserVerification", true}};
        QTest::newRow("recovery") << QString(Route::ForgetPassword) << QVariant(exam) << QVariantMap();
    }
    void routeProperties()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, argument);
        // The whole map is compared with the column of that name, so a property too many fails as
        // well as a missing one.
        QTEST(RouteGenerator::onGenerateRoute(name, argument).properties, "properties");
    }

    // The rows sit on both sides of each threshold: 649 is the last mobile width and 650 the first
    // tablet one, 1099 the last tablet width and 1100 the first desktop one. A tablet is what is
    // left when both flags are false.
    void responsiveThresholds_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("isMobile");
        QTest::addColumn<bool>("isDesktop");
        QTest::newRow("649") << 649.0 << "mobile" << true << false;
        QTest::newRow("650") << 650.0 << "tablet" << false << false;
        QTest::newRow("1099") << 1099.0 << "tablet" << false << false;
        QTest::newRow("1100") << 1100.0 << "desktop" << false << true;
    }
    void responsiveThresholds()
    {
        QFETCH(double, width);
        QFETCH(QString, kind);
        QTEST(Responsive::isMobile(width), "isMobile");
        QTEST(Responsive::isDesktop(width), "isDesktop");

        // The QML type must switch at the same widths as the C++ functions above, so it is built
        // at the width of the same row.
        QQmlEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        QQmlComponent component(&engine);
        // All three variants share one object name: the lookup is the same for each row, and the
        // text tells which variant was built.
        component.setData(R"(
            import QtQuick
            import Quillbrook
            Responsive {
                height: 100
                mobile: Text { objectName: "shown"; text: "mobile" }
                tablet: Text { objectName: "shown"; text: "tablet" }
                desktop: Text { objectName: "shown"; text: "desktop" }
            })",
                          QUrl());
        // Initial properties are set before creation is complete, so the item starts out in the
        // layout for this width. Creation gives null on failure, and errorString() then has the
        // reason.
        std::unique_ptr<QObject> item(component.createWithInitialProperties({{"width", width}}));
        QVERIFY2(item, qPrintable(component.errorString()));
        QTRY_VERIFY(item->findChild<QObject *>("shown"));
        QCOMPARE(item->findChild<QObject *>("shown")->property("text").toString(), kind);
    }

    // The scaffold shows the content or exactly one of its state slots; "Retry" reaches the screen.
    void scaffoldStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("shown");
        QTest::newRow("loaded") << int(ScreenController::LoadState::Loaded) << "scaffoldContent";
        QTest::newRow("loading") << int(ScreenController::LoadState::Loading) << "scaffoldLoading";
        QTest::newRow("connection failed")
            << int(ScreenController::LoadState::ConnectionFailed) << "ConnectionFailedUI";
        QTest::newRow("empty") << int(ScreenController::LoadState::Empty) << "scaffoldEmpty";
    }
    void scaffoldStates()
    {
        QFETCH(int, state);
        QFETCH(QString, shown);
        QQmlEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport Quillbrook\n"
            "ScreenScaffold { width: 1400; height: 600; title: \"Manage Devices\"; emptyText: \"Nothing\"\n"
            "  property int retries: 0\n  onRetry: retries++\n  Rectangle { anchors.fill: parent } }",
            QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> page(component.createWithInitialProperties({{"loadState", state}}));
        QVERIFY2(page, qPrintable(component.errorString()));
        // findChild() finds hidden items too, so all four slots must exist in every state, and
        // just the expected one may be visible.
        for (const char *slot : {"scaffoldContent", "scaffoldLoading", "ConnectionFailedUI", "scaffoldEmpty"}) {
            auto *item = page->findChild<QQuickItem *>(slot);
            QVERIFY2(item, slot);
            QCOMPARE(item->isVisible(), shown == slot);
        }
        // The page is 1400 wide, the content is held to 1100, in every state and not just when it
        // is shown.
        QCOMPARE(page->findChild<QQuickItem *>("scaffoldContent")->width(), 1100.0);
        QCOMPARE(page->findChild<QObject *>("scaffoldTitle")->property("text").toString(), QString("Manage Devices"));
        if (shown == "ConnectionFailedUI") {
            // The page sits in no window that could take a mouse click, so the button's signal is
            // emitted by name; retries goes from 0 to 1.
            QMetaObject::invokeMethod(page->findChild<QObject *>("retryButton"), "clicked");
            QCOMPARE(page->property("retries").toInt(), 1);
        }
    }

    // A screen's own placeholders stand in for the defaults, its extra states show its own view,
    // and the states it keeps the content in show the content beside the placeholder.
    void stateViewPlaceholders_data()
    {
        using LS = ScreenController::LoadState;
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("keepContent"); // content on show while Loading and SessionExpired
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("loading: the skeleton, not the spinner") << int(LS::Loading) << false << QStringList{"skeleton"};
        QTest::newRow("loading under kept content")
            << int(LS::Loading) << true << QStringList{"skeleton", "viewContent"};
        QTest::newRow("loaded") << int(LS::Loaded) << false << QStringList{"viewContent"};
        QTest::newRow("empty: the default text") << int(LS::Empty) << false << QStringList{"viewEmpty"};
        QTest::newRow("connection failed") << int(LS::ConnectionFailed) << false << QStringList{"ConnectionFailedUI"};
        QTest::newRow("failed: the screen's own view") << int(LS::Failed) << false << QStringList{"message"};
        QTest::newRow("session expired under kept content")
            << int(LS::SessionExpired) << true << QStringList{"message", "viewContent"};
    }
    void stateViewPlaceholders()
    {
        QFETCH(int, state);
        QFETCH(bool, keepContent);
        QFETCH(QStringList, shown);
        QQmlEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        QQmlComponent component(&engine);
        // `names: "view"` goes with the lookups of viewContent, viewLoading and viewEmpty below.
        // contentStates lists the states in which the content stays visible: with keepContent
        // these are Loading, Loaded and SessionExpired, without it just Loaded.
        component.setData(R"(
            import QtQuick
            import Quillbrook
            StateView {
                property bool keepContent
                width: 400; height: 300
                names: "view"
                emptyText: "Nothing"
                contentStates: keepContent ? [ScreenController.LoadState.Loading, ScreenController.LoadState.Loaded,
                                              ScreenController.LoadState.SessionExpired]
                                           : [ScreenController.LoadState.Loaded]
                loadingView: Rectangle { objectName: "skeleton"; anchors.fill: parent }
                otherView: Text { objectName: "message"; text: "Some error occurred" }
                Rectangle { anchors.fill: parent }
            })",
                          QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{"keepContent", keepContent}, {"loadState", state}}));
        QVERIFY2(view, qPrintable(component.errorString()));
        // All six pieces exist in each state and only visibility differs. For "loading under kept
        // content" skeleton and viewContent must be visible and the other four hidden; the piece's
        // name is the failure message.
        for (const char *piece :
             {"viewContent", "viewLoading", "skeleton", "viewEmpty", "ConnectionFailedUI", "message"}) {
            auto *item = view->findChild<QQuickItem *>(piece);
            QVERIFY2(item, piece);
            QVERIFY2(item->isVisible() == shown.contains(piece), piece);
        }
    }

    void toastPerPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("style");
        QTest::newRow("android") << "android" << int(ToastHost::NativeAndroid);
        QTest::newRow("ios") << "ios" << int(ToastHost::NativeIOS);
        QTest::newRow("macos") << "macos" << int(ToastHost::Overlay);
        QTest::newRow("windows") << "windows" << int(ToastHost::Overlay);
    }
    void toastPerPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(int, style);
        TestEnv env("http://127.0.0.1:9", platform);
        // TestEnv sets the platform first, then the spy is connected, then the message goes out:
        // the style depends on the platform, and a signal sent before the spy exists is not
        // recorded.
        QSignalSpy spy(ToastHost::instance(), &ToastHost::toastRequested);
        CustomToast::ShowMessage("Hello");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toString(), QString("Hello"));
        QCOMPARE(spy[0][1].toInt(), style);
        if (platform == "ios")
            QCOMPARE(spy[0][2].toInt(), 1000);
    }

    // Screens that react to the same event (each session watcher to one expiry) ask for the same
    // dialog: it is drawn once, its button focused; a different dialog still shows.
    void sameDialogIsDrawnOnce()
    {
        TestEnv env("http://127.0.0.1:9");
        // Loading.qml is just a page to have a window; the dialogs are searched from the window's
        // content item, since they need not be children of the screen.
        ScreenHost host("components/Loading.qml", QSize(400, 700));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        DialogHost *dialogs = DialogHost::instance();
        // DialogHost is shared by the tests, so dialogs recorded earlier would spoil the counts
        // below.
        dialogs->clearHistory();
        dialogs->show("Session Expired", "Please login again", "Ok");
        dialogs->show("Session Expired", "Please login again", "Ok");
        QQuickItem *scene = host.window().contentItem();
        QTRY_COMPARE(visibleItems(scene, "messageDialogButton").size(), 1);
        QCOMPARE(dialogs->history().size(), 1);
        QTRY_VERIFY(visibleItems(scene, "messageDialogButton")[0]->hasActiveFocus());
        // Just the text differs from the first dialog, so title and button alone do not make two
        // requests the same. The first is still open, hence two buttons.
        dialogs->show("Session Expired", "Another text", "Ok");
        QTRY_COMPARE(visibleItems(scene, "messageDialogButton").size(), 2);
        QCOMPARE(dialogs->history().size(), 2);
    }

    // One first start told in steps that build on each other: the stored colour, the dark theme
    // and the route each carry over to the checks after them.
    void rootWindowFirstRun()
    {
        TestEnv env("http://127.0.0.1:9");
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        engine.load(QUrl("qrc:/qt/qml/Quillbrook/Main.qml"));
        // load() reports no failure itself; a file that cannot be loaded leaves the list empty,
        // and first() below needs an entry.
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QCOMPARE(window->title(), QString("Quillbrook LMS"));
        QCOMPARE(Navigator::instance()->currentScreen(), QString("Splash"));
        QTRY_VERIFY(window->findChild<QObject *>("App_Logo"));
        // First run: the light theme with its default colours, and false stored as the choice.
        QTRY_COMPARE(env.preferences()->getBool("is_dark_theme"), std::optional<bool>(false));
        QCOMPARE(Theme::instance()->dark(), false);
        QCOMPARE(Theme::instance()->primary(), QColor(0x62, 0x00, 0xEE));

        // A colour written by the backend flow takes effect at once.
        env.preferences()->setString("primaryColor", "#1A73E8");
        awaitTask(StoreRegistry::instance().settingsState()->checkTheme());
        QCOMPARE(Theme::instance()->primary(), QColor(0x1A, 0x73, 0xE8));

        // Switching to dark follows the stored choice.
        awaitTask(StoreRegistry::instance().settingsState()->switchToDarkTheme(true));
        QTRY_VERIFY(Theme::instance()->dark());
        // The theme is dark now, and the stored #1A73E8, checked as primary() in the light theme,
        // is expected as secondary().
        QCOMPARE(Theme::instance()->secondary(), QColor(0x1A, 0x73, 0xE8));

        // With no backend and no session the splash ends on the sign-in screen.
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("SignInWithEmail"));

        QCOMPARE(Navigator::instance()->currentRoute(), QString(Route::SignInWithEmail));

        // The capital C matches no route, so the error page comes on top with an empty route name.
        // pop() must bring back both the screen and the route beneath it.
        Navigator::instance()->pushNamed("/Course");
        QTRY_VERIFY(window->findChild<QObject *>("errorPage"));
        QCOMPARE(Navigator::instance()->currentRoute(), QString());
        Navigator::instance()->pop();
        QCOMPARE(Navigator::instance()->currentScreen(), QString("SignInWithEmail"));
        QCOMPARE(Navigator::instance()->currentRoute(), QString(Route::SignInWithEmail));
    }

    // The splash builds what its first frame shows, the logo centred on the background, and
    // nothing hidden behind it: no app bar, no state views, no text to lay out (each would cost
    // the start its items and fonts).
    void splashBuildsOnlyWhatItShows()
    {
        TestEnv env("http://127.0.0.1:9");
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        engine.load(QUrl("qrc:/qt/qml/Quillbrook/Main.qml"));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(window);
        // No events are processed between load() and the checks below, so they see the splash as
        // it was built, before it moves on.
        QCOMPARE(Navigator::instance()->currentScreen(), QString("Splash"));
        QQuickItem *splash = findItem(window->contentItem(), "Splash");
        QVERIFY(splash);
        QQuickItem *logo = findItem(splash, "App_Logo");
        QVERIFY(logo && logo->isVisible());
        const QPointF logoCentre = logo->mapToScene(QPointF(logo->width() / 2, logo->height() / 2));
        // Dividing by 2.0 keeps half pixels: a width of 801 gives 400.5, as the logo's centre
        // does, where integer division gives 400.
        QCOMPARE(logoCentre, QPointF(window->width() / 2.0, window->height() / 2.0));
        QVERIFY(!findItem(splash, "scaffoldAppBar"));
        QVERIFY(!findItem(splash, "ConnectionFailedUI"));
        // The predicate accepts hidden items as well, as even unseen text would have been built.
        QQuickItem *text = findByClass(splash, "QQuickText", [](QQuickItem *) { return true; });
        QVERIFY2(!text, text ? qPrintable(text->objectName() + " " + text->property("text").toString()) : "");
    }

    // A returning student: the splash's two requests go first, one after the other, with nothing
    // between them; My Courses asks for the courses, and the reminders for the upcoming classes
    // only after it.
    void returningStudentsRequests()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        const QByteArray user = R"({"id":"u1","firstName":"Ada","lastName":"Lovelace","productVariants":[]})";
        FakeBackend::Reply parameters = FakeBackend::payload("{}");
        // While the first reply is held back for 100 ms, a request sent too early would arrive and
        // change the order of the paths checked below.
        parameters.delayMs = 100;
        backend.on("GET", "/systemparameters", parameters);
        backend.on("POST", "/Form", FakeBackend::payload("[]"));
        backend.on("GET", "/user/me", FakeBackend::payload(user));
        backend.on("GET", "/content/upcoming", FakeBackend::payload("[]"));
        env.signIn(user);
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        engine.load(QUrl("qrc:/qt/qml/Quillbrook/Main.qml"));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("MyCourses"));
        QTRY_VERIFY(!backend.requestsTo("/content/upcoming").isEmpty());
        QStringList paths;
        for (const FakeBackend::Request &request : backend.requests())
            paths << request.path;
        // Just the first three are fixed in order; with these places taken, the upcoming classes
        // can come fourth at the earliest.
        QCOMPARE(paths.mid(0, 3), (QStringList{"/systemparameters", "/Form", "/user/me"}));
        QCOMPARE(paths.count("/content/upcoming"), 1);
    }

    // My Courses is built while the splash waits for the form request: the first frame that shows
    // it holds the cached courses. When a form opens or nobody is signed in, no My Courses page
    // stays behind and nothing of it is asked for.
    void returningStudentsFirstScreen_data()
    {
        QTest::addColumn<bool>("signedIn");
        // `forms` is the backend's reply to the form request, where "[]" means that no form is
        // due; `screens` is the whole expected stack, lowest screen first.
        QTest::addColumn<QByteArray>("forms");
        QTest::addColumn<QStringList>("screens");
        QTest::newRow("no form: My Courses") << true << QByteArray("[]") << QStringList{"MyCourses"};
        QTest::newRow("a form: above the splash")
            << true << QByteArray(R"([{"id":"f1"}])") << QStringList{"Splash", "DynamicForm"};
        QTest::newRow("no session: sign-in") << false << QByteArray("[]") << QStringList{"SignInWithEmail"};
    }
    void returningStudentsFirstScreen()
    {
        QFETCH(bool, signedIn);
        QFETCH(QByteArray, forms);
        QFETCH(QStringList, screens);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // The cache holds algebra and the backend sends geometry, so the card on show tells which
        // of the two lists it came from.
        const QByteArray courses = R"([{"productVariantID":"algebra","productVariantStatus":"Active",)"
                                   R"("subscriptionStatus":"Enrolled","product":{"productTitle":"Mathematics"}}])";
        FakeBackend::Reply me =
            FakeBackend::payload(R"({"id":"u1","firstName":"Ada","productVariants":[{"productVariantID":"geometry",)"
                                 R"("productVariantStatus":"Active","subscriptionStatus":"Enrolled"}]})");
        me.delayMs = 400; // what is drawn before it comes is the cached copy
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        backend.on("POST", "/Form", FakeBackend::payload(forms));
        backend.on("GET", "/user/me", me);
        backend.on("GET", "/content/upcoming", FakeBackend::payload("[]"));
        if (signedIn) {
            env.signIn(R"({"id":"u1","firstName":"Ada"})");
            // The cached courses must be on disk before the engine starts, or the page could be
            // built without them.
            awaitTask(env.preferences()->writeOwnFile(ProductVariantState::kCacheKey, courses));
            env.preferences()->waitForSaves();
        }
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        engine.load(QUrl("qrc:/qt/qml/Quillbrook/Main.qml"));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        // Empty until a frame with My Courses on top is due, then whether it had the cached card.
        // The optional keeps "not shown yet" apart from "shown without courses".
        std::optional<bool> firstFrameHasCourses;
        // afterAnimating comes on the GUI thread before the scene is synchronised for drawing, so
        // the items read here are those of the coming frame. The check on the optional keeps the
        // first answer when later frames follow.
        connect(window, &QQuickWindow::afterAnimating, this, [&] {
            if (!firstFrameHasCourses && Navigator::instance()->currentScreen() == QLatin1String("MyCourses"))
                firstFrameHasCourses = !visibleItems(window->contentItem(), "courseCard_algebra").isEmpty();
        });
        QTRY_COMPARE(Navigator::instance()->screens(), screens);
        if (screens == QStringList{"MyCourses"}) {
            QTRY_VERIFY(firstFrameHasCourses.has_value());
            QVERIFY(*firstFrameHasCourses);
            QTRY_COMPARE(backend.requestsTo("/user/me").size(), 1);
            // Then the backend's list replaces the cached one.
            QTRY_VERIFY(!visibleItems(window->contentItem(), "courseCard_geometry").isEmpty());
            QVERIFY(visibleItems(window->contentItem(), "courseCard_algebra").isEmpty());
            // Hidden items count too, so a second page built ahead and left behind would be found.
            QCOMPARE(itemsNamed(window->contentItem(), "MyCourses").size(), 1);
            return;
        }
        // A late page or request needs time to show up: 600 ms is longer than the 400 ms for which
        // the reply to /user/me is held back.
        runEventsFor(600);
        // deleteLater() takes effect only when the event loop gets to it; pending deletions are
        // carried out here so that a page already given up is not counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(itemsNamed(window->contentItem(), "MyCourses").isEmpty());
        QVERIFY(backend.requestsTo("/content/upcoming").isEmpty());
        QVERIFY(!firstFrameHasCourses.has_value());
    }
};

LMS_QUICK_TEST_MAIN(TestShell)
#include "tst_shell.moc"
