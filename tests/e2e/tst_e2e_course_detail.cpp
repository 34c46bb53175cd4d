/*
 * Drives the course detail page with real mouse clicks and checks what it shows. One demo server,
 * signed-in session and course record are made in initTestCase and shared by the tests, while
 * openCourse builds a new engine, window and page whenever a test needs them and cleanup takes
 * them down again. The record travels as courseArgument into the route generator, whose page
 * address and properties create the page. Data arrives asynchronously, so a check that follows a
 * click or a load first waits for an item that only the new state shows.
 */
#include "course_detail/course_detail_controller.h"
#include "demo_session.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "router/route_generator.h"
#include "store/auth.module.h"
#include "store/product_Variants.module.h"
#include "test_support.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Refers to the statically linked QML module, so the linker keeps it and its types are registered
// before a page imports them.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// Returns the first match or null. Values are compared as strings, so a property of another type
// works if it converts. click() uses the item unchecked, so wait for the item before clicking it.
QQuickItem *itemWith(QQuickItem *root, const QString &name, const char *property, const QString &value)
{
    for (QQuickItem *item : visibleItems(root, name))
        if (item->property(property).toString() == value)
            return item;
    return nullptr;
}
void click(QQuickWindow *window, QQuickItem *item)
{
    // Mouse events take window coordinates. An item of 200 by 40 whose corner lies at (10, 100) in
    // the scene is clicked at (110, 120).
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}
} // namespace

// The student signs in against the in-process demo backend, opens "Algebra Foundations" from
// their course list, switches tabs and opens chapters.
class TestE2ECourseDetail : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed from last to first, so the window goes before its engine and the
    // environment before the server it points at.
    std::unique_ptr<demo::DemoServer> server;
    std::unique_ptr<TestEnv> env;
    QVariant courseArgument;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    // Owned by this class: the window's content item is only its visual parent and does not delete
    // it.
    QQuickItem *page = nullptr;

    void openCourse(int width)
    {
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath("qrc:/qt/qml");
        QQmlComponent windowComponent(engine.get());
        windowComponent.setData("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { visible: true }", QUrl());
        window.reset(qobject_cast<QQuickWindow *>(windowComponent.create()));
        QVERIFY2(window, qPrintable(windowComponent.errorString()));
        window->resize(width, 760);

        // Navigator and generator get the same route and argument. The page itself is created here
        // by hand, from the generated address and initial properties.
        Navigator::instance()->pushNamed(Route::Course, courseArgument);
        const PageRoute route = RouteGenerator::onGenerateRoute(Route::Course, courseArgument);
        QQmlComponent pageComponent(engine.get(), route.page);
        page = qobject_cast<QQuickItem *>(pageComponent.createWithInitialProperties(route.properties));
        QVERIFY2(page, qPrintable(pageComponent.errorString()));
        // An item is drawn only under a window's item tree. The size is copied once, after the
        // resize, and does not follow later changes of the window.
        page->setParentItem(window->contentItem());
        page->setSize(window->size());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    QQuickItem *tab(const QString &title) const
    {
        // QML gives a styled button a class name of its own, so inherits() looks up the chain for
        // the C++ base class. Null if no tab has the title.
        for (QQuickItem *item : visibleItems(root()->findChild<QQuickItem *>("courseTabStrip"), ""))
            if (item->inherits("QQuickTabButton") && item->property("text").toString() == title)
                return item;
        return nullptr;
    }
    // Finds the controller by type among the page's QObject descendants, so it works only after
    // openCourse has made the page.
    CourseDetailController *controller() const { return page->findChild<CourseDetailController *>(); }
    QQuickItem *root() const { return page; }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before the first QML that imports Qt Quick Controls is
        // loaded.
        QQuickStyle::setStyle("Material");
        demo::DemoSettings settings;
        settings.echo = false;
        settings.mediaDir = qEnvironmentVariable("LMS_DEMO_MEDIA_DIR"); // pictures for screenshots
        server = std::make_unique<demo::DemoServer>(settings);
        QVERIFY(server->listen(0));
        // The server has to listen first, because its base address goes into the environment.
        env = std::make_unique<TestEnv>(server->baseUrl(), "linux");
        useDemoKeys(settings);

        QVERIFY(signInToDemo("student"));

        // The course record as the course list holds it, passed the way the card passes it.
        ProductVariantState *courses = StoreRegistry::instance().productVariantState();
        awaitTask(courses->getCurrentUserProductVariants());
        QVERIFY(courses->productVariants());
        // The loop does not stop at a match, so of two courses with this title the later one would
        // be kept.
        for (const ProductVariantModel &c : *courses->productVariants())
            if (c.productVariantTitle == "Algebra Foundations")
                courseArgument = QVariant::fromValue(c);
        // Still invalid if no title matched, which fails here once instead of later in each page.
        QVERIFY(courseArgument.isValid());
    }
    // Runs after each test and each data row, also after a skipped one, when page is null and
    // deleting it does nothing. The page goes first, while its window and engine still exist.
    void cleanup()
    {
        delete page;
        page = nullptr;
        window.reset();
        engine.reset();
    }

    void studentOpensCourse()
    {
        openCourse(1100);
        QQuickItem *header = root()->findChild<QQuickItem *>("courseDetailHeader");
        QVERIFY(header);
        QVERIFY(root()->findChild<QQuickItem *>("pv-101-header-img"));

        // Header: titles, two trainers and the rating.
        QTRY_COMPARE(root()->findChild<QQuickItem *>("trainersText")->property("text").toString().count(" and "), 1);
        // Read again after the wait above, which ended when one " and " joined two names. The
        // names may come in either order.
        const QString trainers = root()->findChild<QQuickItem *>("trainersText")->property("text").toString();
        QVERIFY2(trainers.contains("Elena Rossi") && trainers.contains("Kwame Mensah"), qPrintable(trainers));
        QVERIFY(root()->findChild<QQuickItem *>("trainersRow")->isVisible());
        QCOMPARE(root()->findChild<QQuickItem *>("productTitle")->property("text").toString(), QString("Mathematics"));
        QCOMPARE(root()->findChild<QQuickItem *>("productVariantTitle")->property("text").toString(),
                 QString("Algebra Foundations"));
        QCOMPARE(root()->findChild<QQuickItem *>("ratingText")->property("text").toString(), QString("4.6"));

        // The first tab's chapters.
        QTRY_VERIFY(root()->findChild<QQuickItem *>("courseTabStrip")->isVisible());
        QTRY_COMPARE(visibleItems(root(), "chapterTile").size(), 3);

        // Switch to "Practice", then back.
        QVERIFY(tab("Lectures") && tab("Live sessions"));
        click(window.get(), tab("Practice"));
        // Tab indexes start at 0, so "Practice" is the second tab.
        QTRY_COMPARE(controller()->selectedTabIndex(), 1);
        // The index can change before the tiles do. Waiting for the new title keeps the count
        // below, which does not retry, from seeing the three old tiles.
        QTRY_VERIFY(itemWith(root(), "chapterTile", "title", "Problem sets"));
        QCOMPARE(visibleItems(root(), "chapterTile").size(), 1);

        click(window.get(), tab("Lectures"));
        QTRY_VERIFY(itemWith(root(), "chapterTile", "title", "Chapter 2: Quadratics"));

        // Chapter 2 holds every kind; chapter 1 adds a nested folder, which shows no row.
        click(window.get(), itemWith(root(), "chapterTile", "title", "Chapter 2: Quadratics"));
        // Every kind has a row of its own.
        QTRY_COMPARE(visibleItems(root(), "studyMaterialRow").size() + visibleItems(root(), "examRow").size()
                         + visibleItems(root(), "liveClassRow").size()
                         + visibleItems(root(), "recordedVideoRow").size(),
                     6);
        QVERIFY(visibleItems(root(), "contentRow").isEmpty());
        // Two live classes and two materials make four of the six rows. The exam and the video
        // looked up below account for the other two.
        QCOMPARE(visibleItems(root(), "liveClassRow").size(), 2);
        QCOMPARE(visibleItems(root(), "studyMaterialRow").size(), 2);
        QVERIFY(itemWith(root(), "recordedVideoRow", "text", "Factoring quadratics"));
        QVERIFY(itemWith(root(), "examRow", "text", "Midterm exam"));

        click(window.get(), itemWith(root(), "chapterTile", "title", "Chapter 1: Linear equations"));
        // Chapter 1 must be on screen before the checks for absent rows, which would otherwise
        // pass on the rows of chapter 2.
        QTRY_VERIFY(itemWith(root(), "studyMaterialRow", "text", "Linear equations handbook"));
        // A video still being processed shows no row.
        QStringList videos;
        for (QQuickItem *row : visibleItems(root(), "recordedVideoRow"))
            videos << row->property("text").toString();
        QVERIFY(videos.contains("Solving linear equations"));
        QVERIFY(!videos.contains("Slopes explained (uploading)"));
        // The nested folder is looked for both as a row and as a chapter tile, since it could
        // wrongly turn up as either.
        QVERIFY(!itemWith(root(), "studyMaterialRow", "text", "Extra practice"));
        QVERIFY(!itemWith(root(), "chapterTile", "title", "Extra practice"));
    }

    // Pictures for people: run under xvfb-run with LMS_DETAIL_SHOTS=1.
    void screenshots_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("649") << 649;
        QTest::newRow("1100") << 1100;
        QTest::newRow("1400") << 1400;
    }
    void screenshots()
    {
        // Skips before openCourse, so an ordinary run builds no page for these rows.
        if (qEnvironmentVariableIsEmpty("LMS_DETAIL_SHOTS"))
            QSKIP("set LMS_DETAIL_SHOTS to save /tmp/detail-<width>.png");
        QFETCH(int, width);
        openCourse(width);
        QTRY_VERIFY(itemWith(root(), "chapterTile", "title", "Chapter 2: Quadratics"));
        QTRY_VERIFY(root()->findChild<QQuickItem *>("trainersRow")->isVisible());
        click(window.get(), itemWith(root(), "chapterTile", "title", "Chapter 2: Quadratics"));
        // Chapter 2 again: two materials and one exam make 3. Live classes and videos are left out
        // of this sum.
        QTRY_COMPARE(visibleItems(root(), "studyMaterialRow").size() + visibleItems(root(), "examRow").size(), 3);
        runEventsFor(1500); // pictures and the entrance animation
        // Width 649 is saved as /tmp/detail-649.png. save() returns false if the file can't be
        // written, and the test then fails.
        QVERIFY(window->grabWindow().save(QString("/tmp/detail-%1.png").arg(width)));
    }
};

LMS_QUICK_TEST_MAIN(TestE2ECourseDetail)
#include "tst_e2e_course_detail.moc"
