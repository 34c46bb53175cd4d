/*
 * Drives QML screens in a ScreenHost window with mouse and key events, then checks their
 * controllers, their visible items, the Navigator stack and the toast history. Where a screen
 * depends on backend replies, stored preferences or a particular stack, the test prepares those
 * first and creates the host afterwards. ScreenHost draws the screen and Navigator keeps the list
 * of screen names, so a click that navigates is judged by that list. Navigator and ToastHost are
 * shared by the whole process, which is why init() resets both before each test.
 */
#include "auth/onboarding_controller.h"
#include "auth/register_controller.h"
#include "components/toaster.h"
#include "courses/home_controller.h"
#include "fake_backend.h"
#include "manual_ticker.h"
#include "profile/profile_fields.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Refers to the statically linked plugin so that the linker keeps it and its QML types are
// registered; without that reference the module could be dropped from the test binary.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// Gives null when the screen's controller is of another type than C, and the callers use the
// result unchecked, so C must match the route that was hosted.
template <class C> C *controllerOf(const ScreenHost &host)
{
    return qobject_cast<C *>(host.screen()->property("controller").value<QObject *>());
}

// Sends a real click to the item's centre, mapped to window coordinates, so ordinary hit testing
// applies: the item has to lie inside the window size given to the host. The target must not be
// null.
void click(ScreenHost &host, QQuickItem *target)
{
    QTest::mouseClick(&host.window(), Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

// A missing item gives "<missing>" instead of a null access, so the comparison fails with a
// readable value.
QString text(QQuickItem *root, const QString &name)
{
    QQuickItem *item = findItem(root, name);
    return item ? item->property("text").toString() : QString("<missing>");
}

// The animation placeholder that is fully shown once the cross-fade has ended.
QString shownAnimation(QQuickItem *root)
{
    // An item still fading has an opacity below 1 and is left out. Two fully shown items would
    // give "Animation 1|Animation 3", so comparing with a single name also proves that the others
    // are gone.
    QStringList shown;
    for (int id = 1; id <= 4; ++id) {
        QQuickItem *item = findItem(root, "animation_" + QString::number(id));
        if (item && item->isVisible() && item->opacity() == 1.0)
            shown << item->property("text").toString();
    }
    return shown.join('|');
}
} // namespace

// The screens around sign-in that send nothing: the carousel, the landing screen, registration
// and the home screen.
class TestIntroScreens : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before the first Qt Quick Controls item is loaded, hence once,
    // ahead of all tests.
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        Navigator::instance()->pushNamedAndRemoveAll(Route::Onboarding);
        ToastHost::instance()->clearHistory();
    }

    // Left alone the pages go 1, 2, 3, 4, 1 every five seconds; a tapped bar shows its page at
    // once and the timer carries on from there.
    void carouselOrderAndTiming()
    {
        ManualClock clock;
        ScreenHost host(Route::Onboarding, {}, QSize(649, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        auto *carousel = controllerOf<OnboardingController>(host);
        QList<int> ids{carousel->currentId()};
        for (int i = 0; i < 4; ++i) {
            // Each round adds 4900 and then 100 ms, exactly one period of 5000. Starting from id
            // 1, four rounds collect 1, 2, 3, 4, 1, so the wrap back to the first page is covered
            // as well.
            clock.advance(4900);
            QCOMPARE(carousel->currentId(), ids.last()); // not before the five seconds are up
            clock.advance(100);
            ids << carousel->currentId();
        }
        QCOMPARE(ids, (QList<int>{1, 2, 3, 4, 1}));
        QCOMPARE(text(host.screen(), "pageTitle"), QString("Explore your\nnew skill today"));
        QVERIFY(waitFor([&] { return shownAnimation(host.screen()) == "Animation 1"; }));

        // The tap comes 2000 ms into a period and the next change 3000 ms later, at 5000 in total.
        // A timer restarted by the tap would still show id 3 at that point.
        clock.advance(2000);
        click(host, findItem(host.screen(), "indicator_2"));
        // Pages and indicators count from 0 while ids and animations count from 1: indicator_2
        // gives page 2, which is id 3 and animation_3.
        QCOMPARE(carousel->currentPage(), 2);
        QCOMPARE(text(host.screen(), "pageTitle"), QString("Choose a way to\nStudy information"));
        QVERIFY(findItem(host.screen(), "animation_3")->isVisible());
        QVERIFY(waitFor([&] { return shownAnimation(host.screen()) == "Animation 3"; }));
        clock.advance(3000);
        QCOMPARE(carousel->currentId(), 4);
        QCOMPARE(text(host.screen(), "pageTitle"), QString("Start Learning from\nThe best platform"));
    }

    // "Login" replaces the stack with the landing screen; "Browse" does nothing.
    void carouselButtons()
    {
        ManualClock clock;
        ScreenHost host(Route::Onboarding, {}, QSize(1400, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        click(host, findItem(host.screen(), "browseButton"));
        QCOMPARE(Navigator::instance()->screens(), QStringList{"Onboarding"});
        click(host, findItem(host.screen(), "loginButton"));
        QCOMPARE(Navigator::instance()->screens(), QStringList{"Login"});
    }

    // Only e-mail sign-in and "Create An Accpunt" lead anywhere; both are pushed on top.
    void landingButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("screens");
        QTest::newRow("email") << "signInWithEmail" << QStringList{"Login", "SignInWithEmail"};
        QTest::newRow("google") << "signInWithGoogle" << QStringList{"Login"};
        QTest::newRow("facebook") << "signInWithFacebook" << QStringList{"Login"};
        QTest::newRow("apple") << "signInWithApple" << QStringList{"Login"};
        QTest::newRow("create account") << "createAccountLink" << QStringList{"Login", "Register"};
    }
    void landingButtons()
    {
        QFETCH(QString, button);
        // Replaces the Onboarding entry left by init(), so that the expected lists start with
        // "Login".
        Navigator::instance()->pushNamedAndRemoveAll(Route::Login);
        ScreenHost host(Route::Login, {}, QSize(649, 1000));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        click(host, findItem(host.screen(), button));
        QTEST(Navigator::instance()->screens(), "screens");
    }

    // "Sign Up" sends nothing, whatever the boxes hold, and says why; the phone box judges the
    // number once the student types; "Login Here" opens sign-in.
    void registerScreen()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // The reply has to be in place before the screen is created, because its controller
        // becomes ready only after loading. An empty object yields no extra fields, as the field
        // count below confirms.
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        Navigator::instance()->pushNamedAndRemoveAll(Route::Login);
        Navigator::instance()->pushNamed(Route::Register);
        ScreenHost host(Route::Register, {}, QSize(649, 1300));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        auto *registration = controllerOf<RegisterController>(host);
        QVERIFY(waitFor([&] { return registration->ready(); }));
        QCOMPARE(registration->extraFields()->fieldCount(), 0);
        QCOMPARE(text(host.screen(), "registerTitle"), QString("Register Student"));
        // Counted after ready(), so the requests the screen makes while loading are not blamed on
        // "Sign Up".
        const int requestsBefore = int(backend.requests().size());

        QQuickItem *phoneBox = findItem(host.screen(), "phoneBox");
        QQuickItem *error = findItem(host.screen(), "phoneError");
        QVERIFY(!error->isVisible());
        findItem(phoneBox, "phoneField")->forceActiveFocus();
        // Six digits are too few and bring up the error. The next four are appended in the same
        // box, making 3001234567, and the error goes away.
        typeText(&host.window(), "300123");
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), QString("Invalid Mobile Number"));
        typeText(&host.window(), "4567");
        QVERIFY(!error->isVisible());

        QQuickItem *city = findItem(host.screen(), "cityField");
        city->forceActiveFocus();
        typeText(&host.window(), "Lahore");
        QCOMPARE(city->property("displayText").toString(), QString("Lahore"));
        QCOMPARE(findItem(host.screen(), "passwordField")->property("echoMode").toInt(), 2); // TextInput.Password

        QQuickItem *terms = findItem(host.screen(), "termsBox");
        click(host, terms);
        QVERIFY(terms->property("checked").toBool());

        click(host, findItem(host.screen(), "signUpButton"));
        // The absence of a request cannot be waited for, so events run for 200 ms to let a late
        // one reach the backend before the counts are compared.
        runEventsFor(200);
        QCOMPARE(ToastHost::instance()->history(), QStringList{RegisterController::signUpMessage()});
        QCOMPARE(int(backend.requests().size()), requestsBefore);
        QCOMPARE(Navigator::instance()->currentScreen(), QString("Register"));

        click(host, findItem(host.screen(), "loginHereLink"));
        QCOMPARE(Navigator::instance()->screens(), (QStringList{"Login", "Register", "SignInWithEmail"}));
    }

    void possibleNumbers_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("possible");
        // The digits are given without a country code, since the region supplies it. Ten digits
        // pass for PK and five do not, thirteen are too many for GB, and no digits at all are
        // never a possible number.
        QTest::newRow("Pakistan mobile") << "PK"
                                         << "3001234567" << true;
        QTest::newRow("too short") << "PK"
                                   << "30012" << false;
        QTest::newRow("too long") << "GB"
                                  << "7400123456789" << false;
        QTest::newRow("empty") << "US"
                               << "" << false;
    }
    void possibleNumbers()
    {
        QFETCH(QString, region);
        QFETCH(QString, digits);
        QTEST(ProfileFields::isPossibleNumber(region, digits), "possible");
    }

    // The greeting with the stored user's name; a missing last name leaves the trailing space.
    void homeGreets_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::newRow("both names") << "{\"id\":\"u1\",\"firstName\":\"Ada\",\"lastName\":\"Lovelace\"}"
                                    << "Ada Lovelace";
        QTest::newRow("no last name") << "{\"id\":\"u1\",\"firstName\":\"Ada\"}"
                                      << "Ada ";
    }
    void homeGreets()
    {
        QFETCH(QString, user);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // The user is stored before the host exists, because the home screen looks up the sign-in
        // by itself; the wait for authenticated() below covers that lookup.
        env.signIn(user);
        ScreenHost host(Route::Home, {}, QSize(649, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        auto *home = controllerOf<HomeController>(host);
        QVERIFY(waitFor([&] { return home->authenticated(); }));
        QVERIFY(findItem(host.screen(), "homeBody")->isVisible());
        QVERIFY(!findItem(host.screen(), "homeLoading")->isVisible());
        QCOMPARE(text(host.screen(), "greeting"), QString("Assalam U Alikum"));
        QTEST(text(host.screen(), "userName"), "name");
        // Its auth store is its own: the shared one was not touched.
        QVERIFY(home->authState() != StoreRegistry::instance().authState());
        QCOMPARE(StoreRegistry::instance().authState()->status(), QString(""));
    }

    // Without a stored sign-in the screen signs out (keeping the device token) and keeps waiting.
    void homeWithoutSignIn()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // A user is stored but no token, which does not count as signed in. The sign-out then
        // removes auth_user, so device_token is the one key left.
        awaitTask(env.preferences()->setString("device_token", "dev-1"));
        awaitTask(env.preferences()->setString("auth_user", "{\"id\":\"u1\"}"));
        ScreenHost host(Route::Home, {}, QSize(649, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        auto *home = controllerOf<HomeController>(host);
        QVERIFY(waitFor([&] { return home->authState()->status() == Status::Failed; }));
        // Waited for separately, since the status may turn to Failed before the preferences have
        // been cleared.
        QVERIFY(waitFor([&] { return env.preferences()->keys() == QStringList{"device_token"}; }));
        QVERIFY(findItem(host.screen(), "homeLoading")->isVisible());
        QVERIFY(!findItem(host.screen(), "homeBody")->isVisible());
    }
};

// The .moc include has to follow the class, because a Q_OBJECT class declared in a .cpp file gets
// its meta-object code from there.
LMS_QUICK_TEST_MAIN(TestIntroScreens)
#include "tst_intro_screens.moc"
