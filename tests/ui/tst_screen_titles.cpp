#include "fake_backend.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "test_support.h"
#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
const char kUser[] = R"({"id":"u1","firstName":"Ada","lastName":"Lovelace","email":"ada@example.test"})";

QQuickItem *shownItem(QQuickItem *root, const char *name)
{
    QQuickItem *item = findItem(root, name);
    return item && item->isVisible() ? item : nullptr;
}

// The text of the visible heading label under `root`.
QString headingText(QQuickItem *root)
{
    QQuickItem *label = findByClass(root, "QQuickLabel", [](QQuickItem *i) { return i->isVisible(); });
    return label ? label->property("text").toString() : QString();
}
} // namespace

// Every screen names itself in its bar, or on the page where the bar shows the logo, at the
// narrow and the wide layout.
class TestScreenTitles : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<TestEnv> env;

    static void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("649") << 649;
        QTest::newRow("1400") << 1400;
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        backend = std::make_unique<FakeBackend>();
        env = std::make_unique<TestEnv>(backend->baseUrl(), "linux");
        env->signIn(kUser);
        backend->on("GET", "/user/me",
                    FakeBackend::payload(QByteArray(kUser).replace("}", ",\"productVariants\":[]}")));
        backend->on("GET", "/content/upcoming", FakeBackend::payload("[]"));
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
    }
    void cleanup()
    {
        env.reset();
        backend.reset();
    }

    // Edit Profile has its title and the back arrow in its bar at every width.
    void editProfile_data() { widths_data(); }
    void editProfile()
    {
        QFETCH(int, width);
        Navigator::instance()->pushNamed(Route::EditProfile);
        ScreenHost host(Route::EditProfile, QVariant(), QSize(width, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QQuickItem *title = shownItem(host.screen(), "scaffoldTitle");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QString("Edit Profile"));
        QVERIFY(shownItem(host.screen(), "backButton"));
        QVERIFY(!shownItem(host.screen(), "scaffoldLogo"));
    }

    // Reminders: the title in the bar where the bar has one; beside the rail, where the bar
    // shows the logo, the page's own heading.
    void reminders_data() { widths_data(); }
    void reminders()
    {
        QFETCH(int, width);
        const bool wide = width >= 1100;
        ScreenHost host(Route::MyCourses, QVariant(), QSize(width, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window()));
        QQuickItem *destination = nullptr;
        QVERIFY(
            waitFor([&] { return (destination = shownItem(host.screen(), wide ? "railItem1" : "bottomNavItem1")); }));
        QVERIFY(QMetaObject::invokeMethod(destination, "clicked"));
        QVERIFY(waitFor([&] { return shownItem(host.screen(), "UpcomingContentUI") != nullptr; }));

        QQuickItem *barTitle = shownItem(host.screen(), "appBarTitle");
        QQuickItem *heading = shownItem(host.screen(), "remindersHeading");
        QCOMPARE(barTitle != nullptr, !wide);
        QCOMPARE(heading != nullptr, wide);
        QCOMPARE(wide ? headingText(heading) : barTitle->property("text").toString(), QString("Reminders"));
    }
};

LMS_QUICK_TEST_MAIN(TestScreenTitles)
#include "tst_screen_titles.moc"
