/*
 * Runs the course and My Courses screens against a fake backend that can be switched off, and
 * checks what they show from saved data. The course tests mostly visit online first so that the
 * outline reaches the disk, then set backend.down and open the screen again in a new ScreenHost.
 * Results are read from visible items, the controller, the toast history and the requests the
 * server received. One Backend serves the whole class, while each test gets its own TestEnv, which
 * has to outlive the screen. The clock is fixed, so the time stored with an outline is known in
 * advance.
 */
#include "components/toaster.h"
#include "course_detail/course_detail_controller.h"
#include "courses/my_courses_controller.h"
#include "fake_backend.h"
#include "net/offline_files.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "store/outline_cache.h"
#include "store/saved_materials.h"
#include "test_support.h"
#include "utils/clock.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
using Reply = FakeBackend::Reply;

// The ids link the three payloads: item 100 is the tab, its children 110 and 120 are the chapters,
// and 111 and 112 are the contents of chapter 110.
const QByteArray kCourse =
    R"({"productVariantID":"pv-1","productVariantTitle":"Algebra","product":{"productTitle":"Maths"},)"
    R"("productVariantItems":[{"id":"100","title":"Lectures"},{"id":"200","title":"Notes"}]})";
const QByteArray kTab =
    R"({"id":"100","type":"directory","data":{"children":[)"
    R"({"id":"110","type":"directory","title":"Week 1"},{"id":"120","type":"directory","title":"Week 2"}]}})";
// One video and one study material, so a test can tell from the kind of row shown whether a
// content is live, saved or out of reach.
const QByteArray kWeek1 = R"({"id":"110","type":"directory","title":"Week 1","data":{"children":[)"
                          R"({"id":"111","type":"RecordedVideos","title":"Intro video"},)"
                          R"({"id":"112","type":"StudyMaterial","title":"Reading notes"}]}})";
const QString kStudent = R"({"id":"u1","firstName":"Ada","lastName":"Lovelace"})";
// The outline is stored with this time, and the tests compare the saved time and the banner with
// it.
const QDateTime kVisit(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);

// Returns null both for a missing item and for a hidden one, so "!shown" covers either case. Wait
// for the item, or check it, before using the pointer.
QQuickItem *shown(QQuickItem *root, const char *name)
{
    QQuickItem *item = findItem(root, name);
    return item && item->isVisible() ? item : nullptr;
}

// A property that the item lacks gives an empty string, so a wrong name appears as a text
// mismatch.
QStringList texts(const QList<QQuickItem *> &items, const char *property = "text")
{
    QStringList out;
    for (QQuickItem *item : items)
        out << item->property(property).toString();
    return out;
}

// A mouse click at the middle of `item`, as a student taps it.
void tap(ScreenHost &host, QQuickItem *item)
{
    // The click needs window coordinates, while the item's centre is in its own, hence the
    // mapping. The item must not be null.
    QTest::mouseClick(&host.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Uses the machine's locale and time zone, as the banner does, so the expected text is computed
// and not written out.
QString bannerText(const QDateTime &savedAt)
{
    return QString("Offline — saved copy from %1").arg(QLocale().toString(savedAt.toLocalTime(), QLocale::ShortFormat));
}

// A backend that can go away: while down, every request has its connection closed unanswered,
// which the client meets as an unreachable backend.
struct Backend
{
    FakeBackend server;
    bool down = false;

    void serve(const QString &path, const QByteArray &payload, int status = 200)
    {
        // The handler reads `down` when a request arrives, not when the path is registered, so
        // flipping the flag affects every path served this way at once. It captures `this`, so the
        // Backend must stay at the same address.
        server.on("GET", path, [this, payload, status](const FakeBackend::Request &) {
            return down ? FakeBackend::dropped() : FakeBackend::payload(payload, status);
        });
    }
    // Chapter 120 and tab 200 get no reply here; the tests do not need their contents.
    void serveCourse()
    {
        serve("/productvariant/pv-1", kCourse);
        serve("/content/100", kTab);
        serve("/content/110", kWeek1);
    }
};
} // namespace

// The last outline of a course, kept on disk and shown with a banner when the backend is gone.
class TestOfflineOutline : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order: the screen, then the environment, then the server
    // they talk to.
    Backend backend;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<ScreenHost> host;

    // Valid only while a host exists, so a test must open a screen before it calls this or
    // detail().
    QQuickItem *root() const { return host->screen(); }
    CourseDetailController *detail() const { return root()->findChild<CourseDetailController *>(); }
    void openCourse(int width = 649)
    {
        // The new host is built before the old one is released. Tests that reopen the course
        // therefore reset the old host first, so that two screens never overlap.
        host = std::make_unique<ScreenHost>(Route::Course, QString("pv-1"), QSize(width, 900));
        QVERIFY2(host->screen(), qPrintable(host->error()));
    }
    // Opens the course online and its first chapter, so both are kept.
    void visitOnline()
    {
        openCourse();
        // The tiles have to be there before chapter 0 is expanded, because they show that the
        // tab's reply has arrived.
        QTRY_COMPARE(visibleItems(root(), "chapterTile").size(), 2);
        detail()->setChapterExpanded(0, true);
        QTRY_COMPARE(visibleItems(root(), "recordedVideoRow").size(), 1);
        QVERIFY(!shown(root(), "offlineBanner"));
        // The outline is written in the background. Without this wait the next open could look for
        // a file that is not there yet.
        OutlineCache::instance().waitForWrites();
        // Dropping the screen makes the next open start from disk or backend, not from rows still
        // held in memory.
        host.reset();
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        Clock::setFixed(kVisit);
        // The server is shared, so a test that ended with the backend down would otherwise break
        // the next one.
        backend.down = false;
        backend.server.clearRequests();
        ToastHost::instance()->clearHistory();
        env = std::make_unique<TestEnv>(backend.server.baseUrl());
        env->signIn(kStudent);
        // Registers the standard replies again, since some tests replace a path with an error or a
        // much longer chapter.
        backend.serveCourse();
    }
    void cleanup()
    {
        // The order matters: the screen uses the stores and may still start writes, so it goes
        // first, then the writes finish, and only then is the environment removed.
        host.reset();
        OutlineCache::instance().waitForWrites();
        env.reset();
        Clock::reset();
    }

    void savedOutlineShownOfflineThenRetry()
    {
        visitOnline();
        // Moving on a day separates the saved time from the current one: the banner must name 2
        // March, the time of the visit, and not 3 March.
        Clock::setFixed(kVisit.addDays(1));
        backend.down = true;
        // Forgets the online visit, so the request checks further down see only what was asked
        // while offline.
        backend.server.clearRequests();
        openCourse();

        QTRY_VERIFY(shown(root(), "offlineBanner"));
        QCOMPARE(shown(root(), "offlineBannerText")->property("text").toString(), bannerText(kVisit));
        QVERIFY(!shown(root(), "ConnectionFailedUI"));
        QVERIFY(shown(root(), "courseTabStrip"));
        QCOMPARE(shown(root(), "productVariantTitle")->property("text").toString(), QString("Algebra"));
        QTRY_COMPARE(visibleItems(root(), "chapterTile").size(), 2);

        // The chapter opened online lists its contents; none of them opens without the backend.
        detail()->setChapterExpanded(0, true);
        QTRY_COMPARE(visibleItems(root(), "offlineContentRow").size(), 2);
        QCOMPARE(texts(visibleItems(root(), "offlineContentRow")), QStringList({"Intro video", "Reading notes"}));
        QCOMPARE(texts(visibleItems(root(), "contentSubtitle")),
                 QStringList({"Needs a connection", "Needs a connection"}));
        QVERIFY(visibleItems(root(), "recordedVideoRow").isEmpty());
        shoot(*host, "offline-course-649");
        tap(*host, visibleItems(root(), "offlineContentRow").first());
        // value(0) gives an empty string while the history is empty, so it can be polled until the
        // toast arrives.
        QTRY_COMPARE(ToastHost::instance()->history().value(0), QString("This needs a connection"));
        // A chapter never opened has nothing saved, and no skeleton waits for it.
        detail()->setChapterExpanded(1, true);
        QTRY_VERIFY(findByClass(root(), "QQuickLabel", [](QQuickItem *i) {
            return i->isVisible() && i->property("text").toString() == "No content available";
        }));
        QVERIFY(visibleItems(root(), "SkeletonLoadingContent").isEmpty());
        // Neither the tap on the video nor the expanded second chapter may have sent a request.
        QVERIFY(backend.server.requestsTo("/content/111").isEmpty());
        QVERIFY(backend.server.requestsTo("/content/120").isEmpty());

        // Back online: Retry shows the live outline and its rows again.
        backend.down = false;
        tap(*host, shown(root(), "offlineRetryButton"));
        QTRY_VERIFY(!shown(root(), "offlineBanner"));
        QVERIFY(!detail()->offline());
        QTRY_COMPARE(visibleItems(root(), "chapterTile").size(), 2);
        // The chapter is expanded again to see that its video is back as a live row.
        detail()->setChapterExpanded(0, true);
        QTRY_COMPARE(visibleItems(root(), "recordedVideoRow").size(), 1);
        QVERIFY(visibleItems(root(), "offlineContentRow").isEmpty());
    }

    // Offline, a saved material of the outline opens from its saved file; the rest need the backend.
    void savedMaterialOpensOffline()
    {
        QTemporaryDir saveDir;
        // Sends saved files to a temporary folder that is deleted when the test ends.
        OfflineFiles::setRootForTests(saveDir.filePath("saved"));
        backend.server.on("GET", "/files/notes.pdf", [](const FakeBackend::Request &request) {
            return FakeBackend::serveFile(request, FakeBackend::ServedFile{QByteArray("%PDF-1.4 notes")});
        });
        QVERIFY(awaitTask(StoreRegistry::instance().authState()->checkIsAuthenticated()));
        SavedMaterials *saved = StoreRegistry::instance().savedMaterials();
        // save() only starts the download, so the test waits for isSaved. This has to finish while
        // the backend still answers.
        QVERIFY(saved->save("112", "pv-1", "Algebra", "Reading notes", backend.server.baseUrl() + "/files/notes.pdf",
                            true, "pdf"));
        QTRY_VERIFY(saved->isSaved("112"));
        // The outline lists the same id, 112, and that is how the saved file is matched to its
        // row.
        visitOnline();
        backend.down = true;
        openCourse();
        QTRY_VERIFY(shown(root(), "offlineBanner"));
        detail()->setChapterExpanded(0, true);
        // The chapter now splits: 112 keeps its normal row because its file is on disk, while 111
        // stays an offline row.
        QTRY_COMPARE(visibleItems(root(), "studyMaterialRow").size(), 1);
        QCOMPARE(texts(visibleItems(root(), "offlineContentRow")), QStringList({"Intro video"}));
        QVERIFY(shown(root(), "savedMark"));
        tap(*host, visibleItems(root(), "studyMaterialRow").first());
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("StudyMaterialContentView"));
        // The material opened without asking the backend for its content.
        QVERIFY(backend.server.requestsTo("/content/112").isEmpty());
        Navigator::instance()->pop();
        // The root is a global setting, so it must not keep pointing at the temporary folder.
        OfflineFiles::setRootForTests(QString());
    }

    // The banner at a desktop width (pictures for people only).
    void bannerAtDesktopWidth()
    {
        // Skips before the visit, so an ordinary run spends no time on a test that only makes
        // pictures.
        if (qEnvironmentVariableIsEmpty("LMS_SCREENSHOT_DIR"))
            QSKIP("pictures only: set LMS_SCREENSHOT_DIR");
        visitOnline();
        backend.down = true;
        openCourse(1400);
        QTRY_VERIFY(shown(root(), "offlineBanner"));
        detail()->setChapterExpanded(0, true);
        QTRY_COMPARE(visibleItems(root(), "offlineContentRow").size(), 2);
        shoot(*host, "offline-course-1400");
    }

    // When the saved copy is not shown: the backend answered (an error is not "offline"), nothing
    // was saved, or it was saved for another student.
    void noSavedCopy_data()
    {
        QTest::addColumn<bool>("visit");
        QTest::addColumn<QString>("student");
        QTest::addColumn<bool>("errorAnswer");
        // Each test row starts with a new environment, so without a visit there is no outline to
        // find.
        QTest::newRow("never opened") << false << kStudent << false;
        // The visit is made as u1 and the reopening as u2, so a saved copy does exist but belongs
        // to someone else.
        QTest::newRow("another student") << true << QString(R"({"id":"u2"})") << false;
        // Here a copy for the right student exists too, and still must not be used, because the
        // backend did answer.
        QTest::newRow("backend error answer") << true << kStudent << true;
    }
    void noSavedCopy()
    {
        QFETCH(bool, visit);
        QFETCH(QString, student);
        QFETCH(bool, errorAnswer);
        if (visit)
            visitOnline();
        // This has to follow the visit: init signed in the first student, and the outline must be
        // saved under that one.
        env->signIn(student);
        if (errorAnswer)
            backend.server.on("GET", "/productvariant/pv-1", FakeBackend::error(500, "1", "Broken"));
        else
            backend.down = true;
        openCourse();
        // Each branch first waits for a visible sign that loading has failed. Without it the two
        // negative checks below would pass simply because the screen was still loading.
        if (errorAnswer) {
            QTRY_COMPARE(ToastHost::instance()->history().value(0), QString("Some error occurred"));
        } else {
            QTRY_VERIFY(shown(root(), "ConnectionFailedUI"));
        }
        QVERIFY(!shown(root(), "offlineBanner"));
        QVERIFY(!detail()->offline());
    }

    // The outline is the student's alone on disk, and sign-out takes it away.
    void privateAndRemovedAtSignOut()
    {
        visitOnline();
        const QString folder = OutlineCache::studentFolder();
        const QStringList files = filesUnder(folder);
        // The tab and the chapter share one file per course.
        QCOMPARE(files.size(), 1);
        // The mask keeps the owner, group and other bits and leaves out 0x0700, which Qt uses for
        // the current user. The folder must give exactly 0x7000 and the file 0x6000, so any group
        // or other access fails the test.
        QCOMPARE(QFileInfo(folder).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(QFile::permissions(files.first()) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The parent folder is checked as well, since it holds the students' folders.
        QCOMPARE(QFileInfo(QFileInfo(folder).path()).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // A restart of the app finds it again.
        env->restartStores();
        env->signIn(kStudent);
        std::optional<OutlineCache::Outline> saved = awaitTask(OutlineCache::instance().load("pv-1"));
        QVERIFY(saved);
        QCOMPARE(saved->savedAt, kVisit);
        QCOMPARE(saved->course.productVariantItems->size(), 2);
        QCOMPARE(saved->contents.keys().size(), 2); // the tab and the chapter opened

        awaitTask(StoreRegistry::instance().authState()->logout(AuthState::SessionEnd::SignedOut));
        // Sign-out removes the whole root, not just the folder of this student.
        QVERIFY(!QFileInfo::exists(OutlineCache::rootFolder()));
    }

    // A chapter too long to read where its reply arrives (read on a worker) shows every row it
    // should, nested folders left out, and is kept whole.
    void longChapterShownAndKeptWhole()
    {
        Json children = Json::array();
        // Every hundredth child is a directory, 12 in all (0, 100, up to 1100). The rest are 600
        // study materials at odd numbers and 588 videos, which gives 1188 rows to show.
        for (int i = 0; i < 1200; ++i)
            children.push_back({{"id", std::to_string(1000 + i)},
                                {"type",
                                 i % 100 == 0 ? "Directory"
                                     : i % 2  ? "StudyMaterial"
                                              : "RecordedVideos"},
                                {"title", "Content " + std::to_string(i)},
                                {"data", {{"url", "https://cdn.example.test/material/" + std::to_string(i)}}}});
        const Json week = {
            {"id", "110"}, {"type", "directory"}, {"title", "Week 1"}, {"data", {{"children", children}}}};
        const QByteArray reply = QByteArray::fromStdString(week.dump());
        // Guards the premise of the test: if the sample data shrank, the reply might no longer be
        // long enough to go to the worker.
        QVERIFY(reply.size() > 100 * 1024);
        // Replaces the short chapter that init registered for the same path.
        backend.serve("/content/110", reply);
        openCourse();
        QTRY_COMPARE(visibleItems(root(), "chapterTile").size(), 2);

        detail()->setChapterExpanded(0, true);
        CourseDetailRows *rows = detail()->rows();
        // Two chapter rows plus the 1188 contents. Row 0 is Week 1, row 1 is "Content 1" because
        // "Content 0" is a directory, row 1188 is "Content 1199", and Week 2 comes last.
        QTRY_COMPARE(rows->rowCount(), 2 + 1188);
        QCOMPARE(rows->data(rows->index(1), CourseDetailRows::TitleRole).toString(), QString("Content 1"));
        QCOMPARE(rows->data(rows->index(1188), CourseDetailRows::TitleRole).toString(), QString("Content 1199"));
        QTRY_VERIFY(!visibleItems(root(), "studyMaterialRow").isEmpty());

        OutlineCache::instance().waitForWrites();
        std::optional<OutlineCache::Outline> saved = awaitTask(OutlineCache::instance().load("pv-1"));
        QVERIFY(saved);
        // The saved chapter is read as a full list, so it has all 1200 children, including the 12
        // directories the screen leaves out.
        const QList<ContentModel> kept = mapDirectoryDatatoContentList(saved->contents.value(110).data);
        QCOMPARE(kept.size(), 1200);
        QCOMPARE(kept.last().title, std::optional<QString>("Content 1199"));
        // Comparing the whole data object shows that nested fields such as the url are kept, not
        // just the titles.
        QCOMPARE(kept.last().data, children.back()["data"]);
    }

    // My Courses over its cached list: the same banner while the backend is gone.
    void myCoursesBanner()
    {
        const QByteArray courses =
            R"([{"productVariantID":"pv-1","productVariantTitle":"Algebra","productVariantStatus":"Active",)"
            R"("subscriptionStatus":"Enrolled","product":{"productTitle":"Maths"}}])";
        // The course list arrives inside the user's own record, so this path is the one that fills
        // the cache.
        backend.serve("/user/me", R"({"id":"u1","firstName":"Ada","productVariants":)" + courses + "}");
        host = std::make_unique<ScreenHost>(Route::MyCourses, QVariant(), QSize(649, 800));
        auto *controller = root()->findChild<MyCoursesController *>();
        QTRY_COMPARE(controller->loadState(), ScreenController::LoadState::Loaded);
        QVERIFY(!shown(root(), "offlineBanner"));
        // Preferences are saved in the background, so the file's time can be read only once the
        // saves are done.
        env->preferences()->waitForSaves();
        // The expected banner time is taken from the saved file itself, not from the fixed visit
        // time.
        const QDateTime cachedAt = env->preferences()->ownFileSavedAt("user_product_variants");
        QVERIFY(cachedAt.isValid());

        backend.down = true;
        // Reloads within the open screen, unlike the course tests, so the banner has to appear
        // over a list that is already loaded.
        controller->reloadCourses();
        QTRY_VERIFY(shown(root(), "offlineBanner"));
        QCOMPARE(shown(root(), "offlineBannerText")->property("text").toString(), bannerText(cachedAt));
        QVERIFY(!shown(root(), "ConnectionFailedUI"));
        QTRY_VERIFY(shown(root(), "courseList"));
        shoot(*host, "offline-my-courses-649");

        backend.down = false;
        tap(*host, shown(root(), "offlineRetryButton"));
        QTRY_VERIFY(!shown(root(), "offlineBanner"));
        // The list must still be there after Retry, not just the banner gone.
        QTRY_VERIFY(shown(root(), "courseList"));
    }
};

LMS_QUICK_TEST_MAIN(TestOfflineOutline)
#include "tst_offline_outline.moc"
