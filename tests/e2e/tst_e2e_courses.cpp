/*
 * Clicks through the tabs and course cards of My Courses and checks which dialog opens or which
 * screen is pushed. All the tests share one session and one hosted screen, so the selected tab
 * carries over from one test to the next and each test taps the tab it needs. Outcomes are read
 * from the dialog history and the navigator's screen list. A dialog has to be closed before the
 * next click on the screen.
 */
#include "components/dialog_host.h"
#include "demo_session.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "test_support.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

// The student signs in against the demo backend and opens courses from My Courses.
class TestE2ECourses : public QObject
{
    Q_OBJECT

    std::unique_ptr<demo::DemoServer> m_server;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<ScreenHost> m_host;

    QQuickItem *find(const QString &name) const { return findItem(m_host->screen(), name); }
    // An item can exist and be visible but have no height before it is laid out, and a tap would
    // then miss it.
    bool shown(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item && item->isVisible() && item->height() > 0;
    }
    void tap(QQuickItem *item)
    {
        // Clicks 20 pixels in from the item's top left corner, not its centre, so the item has to
        // be larger than that.
        QTest::mouseClick(&m_host->window(), Qt::LeftButton, {}, item->mapToScene(QPointF(20, 20)).toPoint());
    }
    void closeDialog()
    {
        // The pointer becomes null by itself if the dialog is deleted while this function waits.
        QPointer<QObject> dialog = DialogHost::instance()->current();
        if (!dialog)
            return;
        // A popup reports opened only after its opening transition, so the click below does not
        // come too early.
        QVERIFY(waitFor([&] { return dialog->property("opened").toBool(); }));
        QQuickWindow &window = m_host->window();
        // In a window 900 pixels high this is (3, 897), a corner outside the dialog, where a press
        // dismisses it.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(3, window.height() - 3));
        // Closing may delete the dialog or only hide it, and either one counts.
        QVERIFY(waitFor([&] { return dialog.isNull() || !dialog->property("visible").toBool(); }));
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        QVERIFY(startDemo(m_server, m_env));

        QVERIFY(signInToDemo("student"));

        // Leaves My Courses as the only entry, so the screen comparisons start from a known list.
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        m_host = std::make_unique<ScreenHost>(Route::MyCourses, QVariant(), QSize(640, 900));
        QVERIFY2(m_host->screen(), qPrintable(m_host->error()));
        QVERIFY(QTest::qWaitForWindowExposed(&m_host->window()));
        QVERIFY(waitFor([&] { return shown("courseList"); }));
    }

    void tabCountsMatchTheCatalogue()
    {
        // Enrolled: Algebra, Chemistry (Allowed), Music (ENROLLED). Unenrolled: History.
        // Expired: Physics (access expired), Creative Writing (ended). Blocked, draft and
        // not-yet-started courses are in no tab.
        QCOMPARE(find("courseTab0")->property("text").toString(), QString("Enrolled (3)"));
        QCOMPARE(find("courseTab1")->property("text").toString(), QString("Unenrolled (1)"));
        QCOMPARE(find("courseTab2")->property("text").toString(), QString("Expired (2)"));
        // Uses find, not shown, so a card that exists but is hidden fails the check too.
        QVERIFY(!find("courseCard_pv-106"));
        QVERIFY(!find("courseCard_pv-107"));
        QVERIFY(!find("courseCard_pv-108"));
    }

    void blockedCoursesShowTheirDialogs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("title");
        QTest::newRow("unenrolled") << 1 << "courseCard_pv-103"
                                    << "Course Unenrolled!";
        // Ended courses and expired access share tab 2, so only the dialog's title tells these two
        // rows apart.
        QTest::newRow("ended") << 2 << "courseCard_pv-105"
                               << "Course Ended!";
        QTest::newRow("access expired") << 2 << "courseCard_pv-104"
                                        << "Payment Due!";
    }
    void blockedCoursesShowTheirDialogs()
    {
        QFETCH(int, tab);
        QFETCH(QString, course);
        QFETCH(QString, title);
        // Taken before the tap, to prove that a blocked course opens its dialog without pushing a
        // screen.
        const QStringList before = Navigator::instance()->screens();
        tap(find(QString("courseTab%1").arg(tab)));
        QVERIFY(waitFor([&] { return shown(course); }));
        // Cleared just before the tap, so the first entry belongs to this card and not to an
        // earlier row.
        DialogHost::instance()->clearHistory();
        tap(find(course));
        QVERIFY(waitFor([&] { return !DialogHost::instance()->history().isEmpty(); }));
        QCOMPARE(DialogHost::instance()->history().constFirst().title, title);
        QCOMPARE(Navigator::instance()->screens(), before);
        closeDialog();
    }

    void enrolledCourseOpensTheDetail()
    {
        QVariant argument;
        connect(Navigator::instance(), &Navigator::pushRequested, this,
                [&](const QUrl &, const QVariantMap &properties) { argument = properties.value("argument"); });
        // The rows before this test leave another tab selected.
        tap(find("courseTab0"));
        QVERIFY(waitFor([&] { return shown("courseCard_pv-101"); }));
        DialogHost::instance()->clearHistory();
        tap(find("courseCard_pv-101"));
        QVERIFY(waitFor([&] { return Navigator::instance()->currentScreen() == "CourseDetail"; }));
        QVERIFY(DialogHost::instance()->history().isEmpty());
        // If no push carried a course, value() gives a default model, whose id does not match.
        QCOMPARE(argument.value<ProductVariantModel>().productVariantID, std::optional<QString>("pv-101"));
    }
};

LMS_QUICK_TEST_MAIN(TestE2ECourses)
#include "tst_e2e_courses.moc"
