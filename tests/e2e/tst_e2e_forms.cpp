/*
 * Fills in a profile form with typed text and taps, then compares what the server stored with the
 * expected JSON. The form is fetched from the backend and handed as text to a ScreenHost, which
 * builds the screen, while the navigator only records where the app would go. The demo server runs
 * in the same process, so its submissions can be read directly. A second test opens further
 * screens by route at two widths and waits until a chosen item is visible.
 */
#include "auth/post_sign_in.h"
#include "demo_data.h"
#include "demo_session.h"
#include "forms/dynamic_form_controller.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "services/user.service.h"
#include "store/auth.module.h"
#include "test_support.h"
#include "theme/theme.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

// The "form" account against the demo backend: asked for its form after sign-in, it fills
// every field, sends it and lands on My Courses, and is not asked again. The screens around
// sign-in open by route. With LMS_SCREENSHOT_DIR set, each screen is saved there as a PNG at
// 649 and 1400 pixels (run under Xvfb for the full Material look).
class TestE2EForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<demo::DemoServer> m_server;
    std::unique_ptr<TestEnv> m_env;

    static QQuickItem *fieldInput(ScreenHost &host, int field, const QString &name)
    {
        // Several fields hold an input called "textField", so the field is found by its position
        // first and the input is searched inside it.
        return findItem(findItem(host.screen(), "field_" + QString::number(field)), name);
    }
    static void type(ScreenHost &host, QQuickItem *input, const QString &text)
    {
        // The text goes to the window, not to the input, so focus decides where it lands.
        input->forceActiveFocus();
        typeText(&host.window(), text);
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        QVERIFY(startDemo(m_server, m_env));
        Theme::instance()->follow(StoreRegistry::instance().settingsState());
    }

    void formAccountFillsItsForm()
    {
        QVERIFY(signInToDemo("form"));

        // After sign-in the form opens on top of the current screen.
        Navigator::instance()->pushNamedAndRemoveAll(Route::SignInWithEmail);
        // Handed over as a guarded pointer. It lives on this stack frame, which lasts until the
        // awaited task is done.
        QObject anchor;
        awaitTask(openPendingFormOrCourses(QPointer<QObject>(&anchor)));
        QCOMPARE(Navigator::instance()->screens(), (QStringList{"SignInWithEmail", "DynamicForm"}));
        // Nothing here displays the pushed screen, so the test fetches the form itself and passes
        // its JSON text as the route argument.
        const std::optional<Json> forms = awaitTask(UserService::getForm());
        QVERIFY(forms && forms->is_array() && forms->size() == 1);
        const QVariant argument(toQ(forms->at(0).dump()));

        {
            // The inner block destroys the wide window before the narrow one opens, so only one
            // form is there to take focus.
            ScreenHost wide(Route::DynamicForm, argument, QSize(1400, 1100));
            QVERIFY2(wide.screen(), qPrintable(wide.error()));
            QVERIFY(waitFor([&] { return findItem(wide.screen(), "formBody")->isVisible(); }));
            shoot(wide, "dynamic-form-1400");
        }

        ScreenHost host(Route::DynamicForm, argument, QSize(649, 1500));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        host.window().requestActivate();
        // Focus and typed text need an active window. An exposed one is not enough.
        QVERIFY(QTest::qWaitForWindowActive(&host.window()));
        QVERIFY(waitFor([&] { return findItem(host.screen(), "formBody")->isVisible(); }));
        QCOMPARE(findItem(host.screen(), "scaffoldTitle")->property("text").toString(),
                 QString("Complete your profile"));
        QVERIFY(findItem(host.screen(), "laterButton")->isVisible());
        shoot(host, "dynamic-form-649");

        // The required preferred name first: its own message, nothing sent.
        tap(host, findItem(host.screen(), "submitButton"));
        // The server's list is read directly, and it must still be empty because the form stopped
        // at the missing name.
        QVERIFY(m_server->data().formSubmissions.isEmpty());

        type(host, fieldInput(host, 0, "textField"), "Omar");
        type(host, fieldInput(host, 1, "multiLineField"), "Chemist");
        type(host, fieldInput(host, 2, "textField"), "2027");
        type(host, fieldInput(host, 3, "textField"), "2004-05-06");
        // Typed without a country code. The form sends it as +923001234567.
        type(host, fieldInput(host, 4, "phoneField"), "3001234567");
        // Only the first box is tapped and becomes "math". "chemistry" is sent as true without a
        // tap, so it was already ticked, and the untouched "history" is sent as null.
        tap(host, fieldInput(host, 5, "checkbox_0"));
        // Counted from 0, so this is the third choice, sent as "hybrid".
        tap(host, fieldInput(host, 6, "radio_2"));
        shoot(host, "dynamic-form-filled-649");
        tap(host, findItem(host.screen(), "submitButton"));
        QVERIFY(waitFor([] { return Navigator::instance()->screens() == QStringList{"MyCourses"}; }));

        // Exactly one, so the refused first attempt left nothing behind.
        QCOMPARE(m_server->data().formSubmissions.size(), 1);
        const auto &sent = m_server->data().formSubmissions.first();
        // dump() writes a JSON string with its quotes, so they belong to the expected text. The
        // data below is compared as text too, so the order of its keys matters.
        QCOMPARE(toQ(sent["formID"].dump()), QString("\"frm-201\""));
        QCOMPARE(
            toQ(sent["data"].dump()),
            QString("{\"preferredName\":\"Omar\",\"about\":\"Chemist\",\"graduationYear\":\"2027\","
                    "\"birthDate\":\"2004-05-06\",\"guardianPhone\":\"+923001234567\","
                    "\"interests\":{\"math\":true,\"chemistry\":true,\"history\":null},\"studyMode\":\"hybrid\"}"));
        // Not asked again.
        const std::optional<Json> after = awaitTask(UserService::getForm());
        // An answer must arrive and be empty. A missing answer fails, as it would not prove that
        // the form is done.
        QVERIFY(after && after->empty());
    }

    // The screens that no flow opens, by route, as a student sees them.
    void screensByRoute_data()
    {
        // The data rows wrap the route constants in QString because a value's type must match its
        // column. The "ready" column names the item whose appearance shows that the screen is up.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ready");
        QTest::newRow("register") << QString(Route::Register) << "register"
                                  << "signUpButton";
        QTest::newRow("onboarding") << QString(Route::Onboarding) << "onboarding"
                                    << "loginButton";
        QTest::newRow("login") << QString(Route::Login) << "login"
                               << "createAccountLink";
        QTest::newRow("home") << QString(Route::Home) << "home"
                              << "greeting";
    }
    void screensByRoute()
    {
        QFETCH(QString, route);
        QFETCH(QString, name);
        QFETCH(QString, ready);
        // Each width gets a new host, destroyed at the end of its turn, so the layout is built for
        // that size and not resized into it.
        for (int width : {649, 1400}) {
            ScreenHost host(route, {}, QSize(width, 900));
            QVERIFY2(host.screen(), qPrintable(host.error()));
            QVERIFY(waitFor([&] {
                QQuickItem *item = findItem(host.screen(), ready);
                return item && item->isVisible();
            }));
            // The route's short name and the width make the picture's name, such as home-649.
            shoot(host, QString("%1-%2").arg(name).arg(width));
        }
    }
};

LMS_QUICK_TEST_MAIN(TestE2EForms)
#include "tst_e2e_forms.moc"
