/*
 * Runs the profile page, and for session endings the whole app window, against a fake backend and
 * checks what is drawn, which screens the navigator holds and what stays in the preferences. A
 * test first sets up the backend's answers and a TestEnv, signs in where it needs a user, and then
 * loads the QML, because loading starts the requests. Navigator and DialogHost are singletons
 * shared by the tests, so init() brings them back to a known state before each data row. Since
 * answers arrive through the event loop, results are polled with waitFor(), and the absence of
 * something is checked after a fixed wait.
 */
#include "components/dialog_host.h"
#include "components/session_watcher.h"
#include "fake_backend.h"
#include "profile/profile_controller.h"
#include "profile/qr_code_item.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "test_support.h"
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin is dropped by the linker unless something refers to it; this
// macro makes that reference, so the module's types can be found at run time.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
using Reply = FakeBackend::Reply;

// The picture is empty on purpose: the first row of showsTheSignedInUser expects the bundled asset
// for it. The id is also the text expected in the QR code, and /user/me answers with this same
// document in sessionEndAsDrawn.
const QString kUser = R"({"id":"8f14e45f-ceea-467f-a0e6-0123456789ab","username":"ada","firstName":"Ada",
    "lastName":"Lovelace","email":"ada@example.test","profilePicture":""})";

// shownRows() collects titles in this order, so the expected lists in the tests have to follow it.
const QStringList kRows{"editProfileRow", "supportTicketsRow", "privacyPolicyRow", "settingsRow", "logoutRow"};

// The labels of the menu rows on show, top to bottom.
QStringList shownRows(QQuickItem *page)
{
    // A row with no visible item adds no label. That is how "Privacy Policy" drops out of the
    // result when the parameters give no address for it.
    QStringList labels;
    for (const QString &name : kRows)
        for (QQuickItem *row : visibleItems(page, name))
            labels << row->property("title").toString();
    return labels;
}

ProfileController *controllerOf(QQuickItem *page)
{
    // The QML property holds a plain QObject pointer, so the type is checked by the cast. The
    // result is null for another type, and the callers use it without a check.
    return qobject_cast<ProfileController *>(page->property("controller").value<QObject *>());
}

// The texts on show under `root`, popups included (they are drawn in the window's overlay).
QStringList drawnTexts(QQuickItem *root)
{
    QStringList texts;
    // isVisible() is false as soon as an ancestor is hidden, so stopping here leaves out the whole
    // hidden subtree, such as a page that is loaded but not on show.
    if (!root || !root->isVisible())
        return texts;
    // property() gives an invalid QVariant for an item that has no text property, and its
    // toString() is empty, so plain containers add nothing.
    if (const QString text = root->property("text").toString(); !text.isEmpty())
        texts << text;
    for (QQuickItem *child : root->childItems())
        texts << drawnTexts(child);
    return texts;
}

// The whole app, as main() starts it: splash, then wherever the stored session leads.
struct AppWindow
{
    // The backend and TestEnv must exist before this runs, since loading Main.qml starts the app.
    // If loading fails, window stays null; callers check it before they use shown() or tap(),
    // which dereference it.
    explicit AppWindow(QSize size)
    {
        engine.addImportPath("qrc:/qt/qml");
        engine.load(QUrl("qrc:/qt/qml/Quillbrook/Main.qml"));
        // value(0) gives null for an empty list, where first() would assert or crash.
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (window)
            window->resize(size);
    }
    QQuickItem *shown(const QString &name) const
    {
        const QList<QQuickItem *> items = visibleItems(window->contentItem(), name);
        return items.isEmpty() ? nullptr : items.first();
    }
    // Clicks the middle of the item in window coordinates, so the click takes the normal delivery
    // path and lands on whatever is on top at that point. False means that nothing visible has the
    // name; true says only that a click was sent, not that something reacted.
    bool tap(const QString &name)
    {
        QQuickItem *item = shown(name);
        if (!item)
            return false;
        QTest::mouseClick(window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return true;
    }

    // Owns the root objects, so window is valid no longer than this engine.
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};
} // namespace

// The Profile destination: who is signed in, the menu as the system parameters shape it, and
// sign-out.
class TestProfile : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before the first QML that imports Qt Quick Controls is loaded; a
    // later call has no effect.
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        // Without this reset, the sign-in screen or a dialog left by an earlier row would carry
        // over. The tests rely on starting with My Courses alone, for example where
        // rowsOpenTheirScreens expects a depth of 2.
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        DialogHost::instance()->clearHistory();
    }

    // Before the parameters arrive the menu has its defaults; then it follows them.
    void menuFollowsParameters_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("parameters");
        QTest::addColumn<QStringList>("after");
        const QStringList defaults{"Edit Your Profile", "Support Tickets", "Settings", "Logout"};
        QTest::newRow("label and privacy address")
            << 200 << QByteArray("{\"SupportTicketsMenuLabel\":\"Help Desk\",\"PrivacyPolicyUrl\":\"http://x/p\"}")
            << QStringList{"Edit Your Profile", "Help Desk", "Privacy Policy", "Settings", "Logout"};
        QTest::newRow("privacy address only")
            << 200 << QByteArray("{\"PrivacyPolicyUrl\":\"http://x/p\"}")
            << QStringList{"Edit Your Profile", "Support Tickets", "Privacy Policy", "Settings", "Logout"};
        // A JSON null counts as no address, so the privacy row stays hidden.
        QTest::newRow("null address") << 200 << QByteArray(R"({"PrivacyPolicyUrl":null})") << defaults;
        QTest::newRow("parameters unavailable") << 500 << QByteArray("{}") << defaults;
    }
    void menuFollowsParameters()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, parameters);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        // In the failing row the parameters column is not used; the reply carries the error
        // instead.
        Reply reply = status == 200 ? FakeBackend::payload(parameters) : FakeBackend::error(status, "1", "down");
        // Holds the answer back long enough for the first comparison to see the default menu. With
        // an immediate answer the two states could not be told apart reliably.
        reply.delayMs = 400;
        backend.on("GET", "/systemparameters", reply);

        ScreenHost host("profile/ProfilePage.qml", QSize(649, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QCOMPARE(shownRows(host.screen()), (QStringList{"Edit Your Profile", "Support Tickets", "Settings", "Logout"}));
        // The wait is shared with the row that answers 500, so parametersLoaded() has to become
        // true after a failure too: it tells that the request is over, not that it succeeded.
        QVERIFY(waitFor([&] { return controllerOf(host.screen())->parametersLoaded(); }));
        QTEST(shownRows(host.screen()), "after");
    }

    void showsTheSignedInUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("qr");
        QTest::addColumn<bool>("assetPicture");
        QTest::newRow("empty picture: the asset") << kUser << "Ada Lovelace"
                                                  << "ada@example.test"
                                                  << "8f14e45f-ceea-467f-a0e6-0123456789ab" << true;
        // The picture itself need not load, since only the source of the image item is compared.
        // The user has no email member, and the email line is then empty.
        QTest::newRow("picture from the network") << "{\"id\":\"u2\",\"firstName\":\"Alan\",\"lastName\":\"Turing\","
                                                     "\"profilePicture\":\"http://127.0.0.1:1/p.png\"}"
                                                  << "Alan Turing"
                                                  << ""
                                                  << "u2" << false;
        // A full name is two parts around a blank, as in "Ada Lovelace", so with both parts
        // missing just the blank is left.
        QTest::newRow("no names, no id") << R"({"email":"x@y.z"})"
                                         << " "
                                         << "x@y.z"
                                         << "null" << true;
    }
    void showsTheSignedInUser()
    {
        QFETCH(QString, user);
        QFETCH(bool, assetPicture);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(user);
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        ScreenHost host("profile/ProfilePage.qml", QSize(1100, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QQuickItem *page = host.screen();
        QFETCH(QString, name);
        // Polled because the page is created before the store has its user.
        QVERIFY(waitFor([&] { return findItem(page, "profileName")->property("text").toString() == name; }));
        QTEST(findItem(page, "profileEmail")->property("text").toString(), "email");
        auto *qr = qobject_cast<QrCode *>(findItem(page, "profileQrCode"));
        QTEST(qr->text(), "qr");
        // The smallest QR code is 21 modules wide, so a lower count would mean that no code was
        // made from the text.
        QVERIFY(qr->modules() >= 21);
        const QString picture = findItem(page, "profileImage")->property("source").toUrl().toString();
        QCOMPARE(picture.endsWith("assets/images/profile-picture.png"), assetPicture);
        // The two picture checks are opposites: a row passes with the bundled asset or with the
        // cached network image, not with neither or both.
        QCOMPARE(picture.startsWith("image://cached/"), !assetPicture);
        // The column stays within 400 of the wide window.
        QVERIFY(findItem(page, "profileColumn")->width() <= 400);
    }

    // Until the store has a user the name line is a single blank.
    void emptyBeforeTheStoreAnswers()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        // Nothing waits between creating the controller and reading it, so the checks see the
        // state before the signed-in user has been read.
        ProfileController controller;
        QCOMPARE(controller.fullName(), QString(" "));
        QCOMPARE(controller.email(), QString());
        QCOMPARE(controller.qrText(), QString("null"));
    }

    // "Logout" keeps only the device token and goes to sign-in once, without a dialog, also
    // where the frame around the page (My Courses) hears the same sign-out.
    void signOut_data()
    {
        QTest::addColumn<bool>("insideMyCourses");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("page alone") << false << 0;
        QTest::newRow("inside My Courses") << true << 0;
    }
    void signOut()
    {
        QFETCH(bool, insideMyCourses);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        // These three entries tell a selective clearing from a full one or none: after sign-out
        // the device token must still be there, while the parameters and the theme must be gone.
        // Each write is awaited so that it is finished before the page loads.
        awaitTask(env.preferences()->setString("device_token", "dev-1"));
        awaitTask(env.preferences()->setString("system_params", "{}"));
        awaitTask(env.preferences()->setBool("is_dark_theme", true));
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        QObject frame;
        // The watcher exists in both rows, but it listens in just one. Its parent is the local
        // frame object, which deletes it when the test returns.
        auto *frameWatcher = new SessionWatcher(&frame);
        if (insideMyCourses)
            frameWatcher->watch();
        // Created after init() has done its own reset of the navigator, so the count covers what
        // the page and the watcher ask for.
        QSignalSpy replaced(Navigator::instance(), &Navigator::replaceAllRequested);

        ScreenHost host("profile/ProfilePage.qml", QSize(649, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QQuickItem *logout = findItem(host.screen(), "logoutRow");
        // Trimming matters here: before the user arrives the name is a single blank, which is not
        // empty, and the click would come too early.
        QVERIFY(waitFor(
            [&] { return !findItem(host.screen(), "profileName")->property("text").toString().trimmed().isEmpty(); }));
        QTest::mouseClick(&host.window(), Qt::LeftButton, {}, logout->mapToScene(QPointF(40, 20)).toPoint());

        QVERIFY(waitFor([&] { return Navigator::instance()->currentScreen() == "SignInWithEmail"; }));
        // Gives a second navigation, from the frame's watcher, time to happen. Without the wait
        // the count of 1 could be read before the duplicate shows up.
        runEventsFor(100);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(Navigator::instance()->screens(), QStringList{"SignInWithEmail"});
        QTEST(int(DialogHost::instance()->history().size()), "dialogs");
        QCOMPARE(env.preferences()->keys(), QStringList{"device_token"});
        QCOMPARE(env.preferences()->getString("device_token"), std::optional<QString>("dev-1"));
        QVERIFY(!env.preferences()->getString("token"));
    }

    // Without a stored session the page sends the student to sign-in, without a dialog.
    void noStoredSession()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        ScreenHost host("profile/ProfilePage.qml", QSize(649, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        // init() left My Courses on top, so reaching the sign-in screen is the page's own doing.
        QVERIFY(waitFor([&] { return Navigator::instance()->currentScreen() == "SignInWithEmail"; }));
        QVERIFY(DialogHost::instance()->history().isEmpty());
    }

    // How a session ends, as the student sees it in the whole app: a sign-out the student chose
    // lands on the sign-in screen with no dialog; a session the backend ended (its renewal
    // refused) lands there under "Session Expired", which takes the focus.
    void sessionEndAsDrawn_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("expiredDialog");
        // The width goes with the way out: at 649 the test moves through the bottom navigation,
        // and at 1280 it opens the user menu instead.
        QTest::newRow("Logout on the profile") << "profile" << 649 << false;
        QTest::newRow("Logout in the user menu") << "menu" << 1280 << false;
        QTest::newRow("renewal refused") << "renewal" << 649 << true;
    }
    void sessionEndAsDrawn()
    {
        QFETCH(QString, ending);
        QFETCH(int, width);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        backend.on("POST", "/Form", FakeBackend::payload("[]"));
        // The handler below captures this by reference, so setting it later changes the backend's
        // answer in the middle of the test.
        bool refused = false;
        backend.on("GET", "/user/me", [&](const FakeBackend::Request &) {
            if (!refused)
                return FakeBackend::payload(kUser.toUtf8());
            Reply expired = FakeBackend::error(401, "401", "Token expired");
            expired.headers.append(qMakePair(QByteArray("tokenexpired"), QByteArray("true")));
            return expired;
        });
        // Registered for all three rows, but it matters where the 401 above is sent: the session
        // has expired and its renewal fails, so it cannot go on.
        backend.on("GET", "/token/regenerate", FakeBackend::error(500, "1", "No renewal"));

        AppWindow app(QSize(width, 900));
        QVERIFY(app.window);
        QVERIFY(waitFor([&] { return Navigator::instance()->screens() == QStringList{"MyCourses"}; }));
        // The navigator names a screen before its items are drawn, so the test waits for a visible
        // item before it taps anything.
        QVERIFY(waitFor([&] { return app.shown("courseTabBar") != nullptr; }));
        if (ending == "menu") {
            QVERIFY(app.tap("userMenuButton"));
            QVERIFY(waitFor([&] { return app.shown("logoutItem") != nullptr; }));
            QVERIFY(app.tap("logoutItem"));
        } else {
            QVERIFY(app.tap("bottomNavItem2"));
            QVERIFY(waitFor([&] { return app.shown("logoutRow") != nullptr; }));
            if (ending == "profile") {
                QVERIFY(app.tap("logoutRow"));
            } else {
                // Back to the courses: their reload meets the refused session.
                refused = true;
                QVERIFY(app.tap("bottomNavItem0"));
            }
        }

        // All three endings meet here. The stack must hold sign-in alone, so there is no signed-in
        // page left underneath to go back to.
        QVERIFY(waitFor([&] { return app.shown("loginButton") != nullptr; }));
        QCOMPARE(Navigator::instance()->screens(), QStringList{"SignInWithEmail"});
        QFETCH(bool, expiredDialog);
        if (!expiredDialog) {
            // A dialog could still arrive late, so its absence is judged after a pause, both in
            // what is drawn and in DialogHost.
            runEventsFor(300);
            QVERIFY(!drawnTexts(app.window->contentItem()).contains("Session Expired"));
            QVERIFY(!DialogHost::instance()->current());
            return;
        }
        QVERIFY(waitFor([&] { return drawnTexts(app.window->contentItem()).contains("Session Expired"); }));
        const QStringList texts = drawnTexts(app.window->contentItem());
        QVERIFY2(texts.contains("Please login again") && texts.contains("Ok"), qPrintable(texts.join('|')));
        QObject *dialog = DialogHost::instance()->current();
        QVERIFY(dialog);
        QVERIFY(waitFor([&] { return dialog->property("activeFocus").toBool(); }));
        QQuickItem *ok = app.shown("messageDialogButton");
        QCOMPARE(ok->property("text").toString(), QString("Ok"));
        // The focus is on "Ok": the keyboard answers the dialog.
        QVERIFY(waitFor([&] { return ok->hasActiveFocus(); }));
        // The key goes to the window, not to the button, so it closes the dialog only because "Ok"
        // has the focus. Sign-in must still be on show afterwards.
        QTest::keyClick(app.window, Qt::Key_Space);
        QVERIFY(waitFor([] { return !DialogHost::instance()->current(); }));
        QVERIFY(app.shown("loginButton"));
    }

    // The rows open their screens on top of the frame.
    void rowsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("screen");
        QTest::newRow("edit") << "editProfileRow"
                              << "EditProfilePage";
        QTest::newRow("tickets") << "supportTicketsRow"
                                 << "SupportTicket";
        QTest::newRow("privacy") << "privacyPolicyRow"
                                 << "PrivacyPolicy";
        QTest::newRow("settings") << "settingsRow"
                                  << "Setting";
    }
    void rowsOpenTheirScreens()
    {
        QFETCH(QString, row);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        // The privacy row is visible only with an address, so the parameters supply one. Waiting
        // for it in all four rows also means the menu has its final shape before the key is sent.
        backend.on("GET", "/systemparameters", FakeBackend::payload("{\"PrivacyPolicyUrl\":\"http://x/p\"}"));
        ScreenHost host("profile/ProfilePage.qml", QSize(649, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QVERIFY(waitFor([&] { return controllerOf(host.screen())->showPrivacyPolicy(); }));
        QQuickItem *item = findItem(host.screen(), row);
        QVERIFY(item->isVisible());
        // The keyboard reaches the row and opens it.
        item->forceActiveFocus();
        QTest::keyClick(&host.window(), Qt::Key_Return);
        // Compared without waiting, so the screen has to open while the key press is being
        // handled.
        QTEST(Navigator::instance()->currentScreen(), "screen");
        // My Courses from init() plus the new screen: the row pushes and does not replace.
        QCOMPARE(Navigator::instance()->depth(), 2);
    }
};

// The class has Q_OBJECT and is declared in a source file, so its moc output has to be included
// below the class.
LMS_QUICK_TEST_MAIN(TestProfile)
#include "tst_profile.moc"
