/*
 * Drives the account screens through one signed-in demo session. initTestCase starts the backend
 * and signs in once, and Qt Test then runs the slots in declaration order against the same server,
 * stores, preferences and Navigator. That order matters: the first slot expects the name Maya, the
 * second changes it to Mira, and the last signs out, so a slot that needs the student has to stand
 * before it. Each slot puts a screen into a ScreenHost, finds its items by object name and polls
 * with waitFor until the stores have caught up with the backend.
 */
#include "demo_session.h"
#include "profile/edit_profile_controller.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "store/settings.module.h"
#include "test_support.h"
#include "theme/theme.h"
#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin has to be imported by name; without this the engine would not
// find the module's types when a screen loads.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

// The account screens against the demo backend, as a student uses them: the profile, an edited
// name and a new picture saved and shown after the reload, the dark theme, the privacy policy
// and sign-out. With LMS_SCREENSHOT_DIR set, each screen is also saved there as a PNG (run
// under Xvfb for the full Material look).
class TestE2EProfile : public QObject
{
    Q_OBJECT

    std::unique_ptr<demo::DemoServer> m_server;
    // Declared after m_server and so destroyed before it, which keeps the server alive for as long
    // as the environment exists.
    std::unique_ptr<TestEnv> m_env;

    // The My Courses frame on its Profile destination.
    std::unique_ptr<ScreenHost> openProfile(int width)
    {
        // The route stack is reset first, so that routes pushed by an earlier slot do not carry
        // over into this one.
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        auto host = std::make_unique<ScreenHost>(Route::MyCourses, QVariant(), QSize(width, 900));
        // QVERIFY cannot be used in a function that returns a value, so a failed load hands the
        // host back early and the caller can check screen() and print error().
        if (!host->screen())
            return host;
        if (!QTest::qWaitForWindowExposed(&host->window()))
            return host;
        // The frame has a bottom bar below a width of 1100 and a side rail from there on: 649
        // looks for bottomNavItem2, 1400 would look for railItem2.
        QQuickItem *nav = findItem(host->screen(), width < 1100 ? "bottomNavItem2" : "railItem2");
        tap(*host, nav);
        waitFor([&] { return findItem(host->screen(), "ProfilePage") != nullptr; });
        return host;
    }
    static QString text(QQuickItem *root, const QString &name)
    {
        // A missing item reads as an empty string, so a waitFor condition can poll before the item
        // exists. A check for empty text could not tell the two cases apart.
        QQuickItem *item = findItem(root, name);
        return item ? item->property("text").toString() : QString();
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        QVERIFY(startDemo(m_server, m_env));
        // The theme is attached to the settings store before a screen is built;
        // settingsAndPrivacyPolicy later taps the switch and reads the result from Theme::dark().
        Theme::instance()->follow(StoreRegistry::instance().settingsState());

        QVERIFY(signInToDemo("student"));
    }

    void profileShowsTheStudent()
    {
        auto host = openProfile(649);
        QVERIFY2(host->screen(), qPrintable(host->error()));
        QQuickItem *page = findItem(host->screen(), "ProfilePage");
        QVERIFY(waitFor([&] { return text(page, "profileName") == "Maya Patel"; }));
        QCOMPARE(text(page, "profileEmail"), QString("student@quillbrook.test"));
        QCOMPARE(findItem(page, "profileQrCode")->property("text").toString(), QString("1001"));
        // The demo's parameters: its own label for the tickets row and a privacy address.
        QVERIFY(waitFor([&] { return findItem(page, "privacyPolicyRow")->isVisible(); }));
        QCOMPARE(findItem(page, "supportTicketsRow")->property("title").toString(), QString("Help Desk"));
        QQuickItem *image = findItem(page, "profileImage");
        QVERIFY(image->property("source").toString().startsWith("image://cached/"));
        // Status 1 is Image.Ready in Qt Quick. The source address alone would not prove that the
        // picture was fetched and decoded.
        QVERIFY(waitFor([&] { return image->property("status").toInt() == 1; }, 15000));
        shoot(*host, "profile");
    }

    void editNameAndPicture()
    {
        Navigator::instance()->pushNamed(Route::EditProfile);
        for (int width : {1400, 649}) {
            ScreenHost host(Route::EditProfile, {}, QSize(width, 900));
            QVERIFY2(host.screen(), qPrintable(host.error()));
            // The box wraps an inner item named textField, hence the nested lookup. Waiting for
            // the stored name keeps an unfilled form out of the picture.
            QVERIFY(waitFor([&] { return text(findItem(host.screen(), "firstNameBox"), "textField") == "Maya"; }));
            shoot(host, QString("edit-profile-%1").arg(width));
        }
        // Tall enough for the buttons below the boxes.
        ScreenHost host(Route::EditProfile, {}, QSize(649, 1100));
        // Keys go to the active window only (Xvfb has no window manager to activate it).
        host.window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&host.window()));
        auto *controller =
            qobject_cast<EditProfileController *>(host.screen()->property("controller").value<QObject *>());
        QVERIFY(waitFor([&] { return controller->hasUser(); }));
        QQuickItem *field = findItem(findItem(host.screen(), "firstNameBox"), "textField");
        field->forceActiveFocus();
        // Select all first, so that typing replaces the stored name; otherwise Mira would be added
        // to Maya instead of taking its place.
        QTest::keyClick(&host.window(), Qt::Key_A, Qt::ControlModifier);
        typeText(&host.window(), "Mira");
        tap(host, findItem(host.screen(), "updateButton"));
        AuthState *auth = StoreRegistry::instance().authState();
        // The store is polled, not the text field: the field shows Mira as soon as it is typed,
        // while the store changes once the update has gone through.
        QVERIFY(waitFor([&] { return auth->user()->firstName == "Mira"; }));

        // The folder and its picture are deleted when dir goes out of scope, so it has to outlive
        // the upload awaited below.
        QTemporaryDir dir;
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(QColor("#2E7D32"));
        QVERIFY(picture.save(dir.filePath("me.png")));
        awaitTask(controller->uploadImage(QUrl::fromLocalFile(dir.filePath("me.png")).toString()));
        // The picture is optional, and value_or lets the poll go on while there is none. The
        // uploads path tells the new picture from the one the account started with.
        QVERIFY(waitFor([&] { return auth->user()->profilePicture.value_or("").contains("/media/uploads/"); }));
        QCOMPARE(controller->pictureUrl(), *auth->user()->profilePicture);
        // Uploading a picture must not undo the name saved just before.
        QCOMPARE(auth->user()->firstName, std::optional<QString>("Mira"));

        // The profile shows both after the reload.
        Navigator::instance()->pop();
        auto profile = openProfile(649);
        QQuickItem *page = findItem(profile->screen(), "ProfilePage");
        QVERIFY(waitFor([&] { return text(page, "profileName") == "Mira Patel"; }));
        QCOMPARE(findItem(page, "profilePicture")->property("address").toString(), *auth->user()->profilePicture);
        QQuickItem *image = findItem(page, "profileImage");
        QVERIFY(waitFor([&] { return image->property("status").toInt() == 1; }, 15000));
        shoot(*profile, "profile-after-edit");
    }

    void settingsAndPrivacyPolicy()
    {
        Navigator::instance()->pushNamed(Route::MyCourses);
        {
            // The inner block destroys the settings window before the privacy page gets its own.
            ScreenHost host("profile/Setting.qml", QSize(649, 700));
            QVERIFY2(host.screen(), qPrintable(host.error()));
            QVERIFY(waitFor([&] { return findItem(host.screen(), "versionText")->isVisible(); }));
            QCOMPARE(text(host.screen(), "versionText"), "v " + QString(LMS_VERSION));
            shoot(host, "settings");
            QQuickItem *toggle = findItem(host.screen(), "darkThemeSwitch");
            tap(host, toggle);
            QVERIFY(waitFor([] { return Theme::instance()->dark(); }));
            shoot(host, "settings-dark");
            // The second tap brings back the light theme, which the privacy page and the sign-out
            // slot then start from.
            tap(host, toggle);
            QVERIFY(waitFor([] { return !Theme::instance()->dark(); }));
        }
        ScreenHost host("profile/PrivacyPolicy.qml", QSize(1100, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QVERIFY(waitFor(
            [&] {
                // The view is looked up again on each poll because it may not exist yet. Full
                // progress and the end of loading are both required before the title is read.
                QQuickItem *view = findItem(host.screen(), "privacyWebView");
                return view && view->property("loadProgress").toInt() == 100 && !view->property("loading").toBool();
            },
            30000));
        QVERIFY(findItem(host.screen(), "privacyWebView")->property("title").toString().contains("Privacy"));
        shoot(host, "privacy-policy");
    }

    void logoutReturnsToSignIn()
    {
        auto host = openProfile(649);
        QQuickItem *page = findItem(host->screen(), "ProfilePage");
        QVERIFY(waitFor([&] { return findItem(page, "logoutRow")->isVisible(); }));
        tap(*host, findItem(page, "logoutRow"));
        QVERIFY(waitFor([] { return Navigator::instance()->currentScreen() == "SignInWithEmail"; }));
        // A depth of 1 means sign-in replaced the whole stack, leaving no account screen
        // underneath to go back to.
        QCOMPARE(Navigator::instance()->depth(), 1);
        const QStringList kept = m_env->preferences()->keys();
        // Signing out has to clear the stored session. The device token alone may stay, so the
        // keys are either none or exactly that one; the message lists whatever else was left.
        QVERIFY2(kept.isEmpty() || kept == QStringList{"device_token"}, qPrintable(kept.join(',')));
        QVERIFY(!m_env->preferences()->getString("token"));
    }
};

LMS_WEB_ENGINE_TEST_MAIN(TestE2EProfile)
#include "tst_e2e_profile.moc"
