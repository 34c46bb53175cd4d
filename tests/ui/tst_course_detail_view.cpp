/*
 * Renders the course screen through ScreenHost and checks what can be seen: items are found by
 * object name, must be visible, and are compared by text, height or position. open() loads the
 * screen after the test has scripted the replies it needs; delayed replies give time to see the
 * skeletons. One backend serves all tests of the class, with its request log emptied in init(),
 * while the environment is new for each test and the screen is closed in cleanup(). Some tests
 * also reach the screen's own controller, to open a chapter without a tap.
 */
#include "course_detail/course_detail_controller.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "screen_host.h"
#include "test_support.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A QML module linked in statically has to be named in the executable, or its import is not found
// at run time.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// Null means missing or hidden alike, so !shown() passes for both. isVisible() also takes the
// parents into account: an item inside a hidden one counts as hidden.
QQuickItem *shown(QQuickItem *root, const char *name)
{
    auto *item = root->findChild<QQuickItem *>(name);
    return item && item->isVisible() ? item : nullptr;
}
// Depth-first through the visual children, which reaches delegates made by a view. A hidden item
// ends the search below it, and the text has to match whole, not in part.
bool showsText(QQuickItem *item, const QString &text)
{
    if (!item->isVisible())
        return false;
    if (item->property("text").toString() == text)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *c) { return showsText(c, text); });
}
// The null rating is what shows as "n/a", and without "properties" there are no trainers to show.
const QByteArray kCourse =
    R"({"productVariantID":"pv-1","productVariantTitle":"Algebra","rating":null,)"
    R"("product":{"productTitle":"Maths"},"productVariantItems":[{"id":"100","title":"Lectures"}]})";
} // namespace

// The screen rendered offscreen against a FakeBackend: what the student sees per state.
class TestCourseDetailView : public QObject
{
    Q_OBJECT

private:
    FakeBackend backend;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<ScreenHost> host;

    void open(int width = 649)
    {
        host = std::make_unique<ScreenHost>(Route::Course, QString("pv-1"), QSize(width, 760));
        // screen() is null when the QML could not be loaded; error() then tells why.
        QVERIFY2(host->screen(), qPrintable(host->error()));
    }
    QQuickItem *root() const { return host->screen(); }
    // The course answered after 200 ms, its one tab holding one chapter, "110".
    void serveSlowCourse()
    {
        FakeBackend::Reply course = FakeBackend::payload(kCourse);
        // Keeps the course skeleton up long enough to be seen right after open().
        course.delayMs = 200;
        backend.on("GET", "/productvariant/pv-1", course);
        backend.on(
            "GET", "/content/100",
            FakeBackend::payload(
                R"({"id":"100","type":"directory","data":{"children":[{"id":"110","type":"directory","title":"Week 1"}]}})"));
    }
    // The screen makes its controller itself, so it is looked up by type among the root's
    // children.
    CourseDetailController *controller() const { return root()->findChild<CourseDetailController *>(); }

private slots:
    // The style has to be chosen before the first QML with Controls is loaded, hence once, ahead
    // of all tests.
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        backend.clearRequests();
        env = std::make_unique<TestEnv>(backend.baseUrl());
    }
    // Closes the screen while its environment is still there; init() replaces the environment
    // later.
    void cleanup() { host.reset(); }

    void loadingThenChapters()
    {
        serveSlowCourse();
        open();
        QVERIFY(shown(root(), "SkeletonLoadingDetail"));
        QVERIFY(!shown(root(), "courseTabStrip"));

        QTRY_VERIFY(shown(root(), "courseTabStrip"));
        QVERIFY(!shown(root(), "SkeletonLoadingDetail"));
        QCOMPARE(shown(root(), "ratingText")->property("text").toString(), QString("n/a"));
        QVERIFY(!shown(root(), "trainersRow"));
        QTRY_COMPARE(visibleItems(root(), "chapterTile").size(), 1);

        // The chapter's one child is a folder, which gets no row, so the skeleton gives way to the
        // "No content available" row and the count stays at 2.
        FakeBackend::Reply chapter = FakeBackend::payload(
            R"({"id":"110","type":"directory","data":{"children":[{"id":"111","type":"directory"}]}})");
        chapter.delayMs = 300;
        backend.on("GET", "/content/110", chapter);
        controller()->setChapterExpanded(0, true);
        QTRY_VERIFY(!visibleItems(root(), "SkeletonLoadingContent").isEmpty());
        QTRY_VERIFY(showsText(root(), "No content available"));
        QCOMPARE(controller()->rows()->rowCount(), 2); // the tile and its one message row
    }

    // Once the course and a chapter have loaded, the screen stops drawing: neither the hidden
    // course skeleton nor the chapter's skeleton row, kept for reuse, goes on animating.
    void restsOnceLoaded()
    {
        serveSlowCourse();
        FakeBackend::Reply chapter =
            FakeBackend::payload(R"({"id":"110","type":"directory","data":{"children":[)"
                                 R"({"id":"111","type":"studymaterial","title":"Notes","viewBy":"Student"},)"
                                 R"({"id":"112","type":"studymaterial","title":"Slides","viewBy":"Student"}]}})");
        chapter.delayMs = 300;
        backend.on("GET", "/content/110", chapter);
        open(1100);
        QVERIFY(shown(root(), "SkeletonLoadingDetail"));
        QTRY_COMPARE(visibleItems(root(), "chapterTile").size(), 1);
        controller()->setChapterExpanded(0, true);
        QTRY_VERIFY(!visibleItems(root(), "SkeletonLoadingContent").isEmpty());
        // The chapter tile and its two materials.
        QTRY_COMPARE(controller()->rows()->rowCount(), 3);
        QTRY_VERIFY(showsText(root(), "Slides"));
        runEventsFor(1000); // the header's entrance and the tile's turn end well within this

        int frames = 0;
        // Connected after the settling time, so frames from loading and from the entrance
        // animations are not counted.
        connect(&host->window(), &QQuickWindow::frameSwapped, this, [&] { ++frames; });
        // An animation still running asks for frame after frame: at 60 Hz about 30 in this time,
        // so even a hidden one that keeps the window drawing would be noticed.
        runEventsFor(500);
        QCOMPARE(frames, 0);
    }

    void collapsesWhenScrolled()
    {
        // Forty chapters, ids 200 to 239, make the list long enough to scroll by 600. The comma
        // goes before every entry but the first.
        QByteArray children;
        for (int i = 0; i < 40; ++i)
            children += QByteArray(i ? "," : "") + "{\"id\":\"" + QByteArray::number(200 + i)
                + "\",\"type\":\"directory\",\"title\":\"Chapter\"}";
        backend.on("GET", "/productvariant/pv-1", FakeBackend::payload(kCourse));
        backend.on("GET", "/content/100",
                   FakeBackend::payload(R"({"id":"100","type":"directory","data":{"children":[)" + children + "]}}"));
        open();
        auto *header = root()->findChild<QQuickItem *>("courseDetailHeader");
        auto *list = root()->findChild<QQuickItem *>("chapterList");
        QTRY_VERIFY(!visibleItems(root(), "chapterTile").isEmpty());
        QCOMPARE(header->height(), 200.0);
        QVERIFY(shown(root(), "ratingBadge"));

        // Moved relative to the current value, because a list with a top margin does not rest at 0
        // but at minus that margin.
        list->setProperty("contentY", list->property("contentY").toReal() + 600);
        QTRY_COMPARE(header->height(), 56.0);
        QVERIFY(!shown(root(), "ratingBadge"));
        // The strip sits directly under the collapsed bar, so its y equals the bar's height.
        QCOMPARE(shown(root(), "courseTabStrip")->y(), 56.0);

        // Pulled beyond the top: the bar stretches.
        list->setProperty("contentY", -list->property("topMargin").toReal() - 60);
        // Each pixel past the top adds one to the full height: 200 + 60 = 260.
        QTRY_COMPARE(header->height(), 260.0);
    }

    void messages_data()
    {
        QTest::addColumn<QByteArray>("course");
        QTest::addColumn<QString>("message");
        // Takes the controller's own constant, so the check follows a change of the wording.
        QTest::newRow("no items") << QByteArray(R"({"productVariantID":"pv-1","productVariantItems":[]})")
                                  << QString(CourseDetailController::kSessionExpiredText);
        QTest::newRow("root without data") << kCourse << "No Content Found";
    }
    void messages()
    {
        QFETCH(QByteArray, course);
        QFETCH(QString, message);
        backend.on("GET", "/productvariant/pv-1", FakeBackend::payload(course));
        // Registered for both rows, though the course without items has no tab to ask for it.
        backend.on("GET", "/content/100", FakeBackend::payload(R"({"id":"100","type":"directory"})"));
        open();
        QTRY_VERIFY(shown(root(), "bodyMessage"));
        QCOMPARE(shown(root(), "bodyMessage")->property("text").toString(), message);
        QVERIFY(shown(root(), "courseTabStrip"));
    }

    void connectionFailedView()
    {
        // Made after the environment from init() and before the screen opens, so the screen's
        // requests go to an address without a backend.
        TestEnv unreachable("http://127.0.0.1:9");
        open();
        QTRY_VERIFY(shown(root(), "ConnectionFailedUI"));
        QVERIFY(!shown(root(), "courseDetailHeader"));
    }
};

LMS_QUICK_TEST_MAIN(TestCourseDetailView)
#include "tst_course_detail_view.moc"
