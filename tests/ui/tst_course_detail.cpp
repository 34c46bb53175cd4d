/*
 * Drives the course detail controller without any QML: tests script replies on a local backend,
 * open the controller and compare its load state, tabs and rows, the rows written as "type:title"
 * text. init() builds the backend, then the environment that takes its address, then puts the
 * course screen on the navigator; cleanup() takes them down in reverse. Toasts, dialogs and the
 * navigator are process-wide, so their histories are emptied before a test counts entries in them.
 * Where a state between request and answer matters, the reply is delayed so that the state can be
 * caught.
 */
#include "components/dialog_host.h"
#include "components/toaster.h"
#include "course_detail/course_detail_controller.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "router/navigator.h"
#include "store/auth.module.h"
#include "store/content.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {
std::string number(int n)
{
    return std::to_string(n);
}

// A course with `items` tabs whose ids are "100", "200"...; the trainer ids, when given, travel
// as JSON text in "properties", as the backend sends them.
Json course(int items, const std::optional<Json> &trainerIds = std::nullopt)
{
    // Json::array() rather than a plain Json, which would be null: with zero items the course must
    // still carry an empty list.
    Json tabs = Json::array();
    for (int i = 1; i <= items; ++i)
        tabs.push_back({{"id", number(i * 100)}, {"title", "Tab " + number(i)}});
    // dump() turns the id list into a string inside the object, so ids u0 and u1 give "trainers"
    // the text ["u0","u1"] and not a nested list. Without ids "properties" is null.
    return {{"productVariantID", "pv-1"},
            {"productVariantTitle", "Algebra"},
            {"rating", "4.5"},
            {"properties", trainerIds ? Json{{"trainers", trainerIds->dump()}} : Json(nullptr)},
            {"product", {{"productTitle", "Maths"}}},
            {"productVariantItems", tabs}};
}

// folder(110) has the text id "110" and the title "F110". Without children the list is present but
// empty, which counts as loaded for a tab's root, whereas a missing list gives noContent.
Json folder(int id, const Json &children = Json::array())
{
    return {{"id", number(id)}, {"type", "directory"}, {"title", "F" + number(id)}, {"data", {{"children", children}}}};
}

// Has no "data" member, unlike folder(). The type is sent letter for letter, so that tests can
// vary its case.
Json child(int id, const char *type)
{
    return {{"id", number(id)}, {"type", type}, {"title", "C" + number(id)}};
}

QByteArray text(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

// Goes through the model's own JSON reader, so a data row can leave members out; malformed text
// makes parse() throw.
ContentModel content(const QByteArray &json)
{
    return ContentModel::fromJson(Json::parse(json.toStdString()));
}

// A null picture leaves the member unset, while "" sets an empty one; trainerText() expects
// neither to be counted among the pictures.
UserModel trainer(const char *first, const char *last, const char *picture = nullptr)
{
    UserModel u;
    u.firstName = first;
    u.lastName = last;
    if (picture)
        u.profilePicture = picture;
    return u;
}
} // namespace

// The course detail screen's controller against a FakeBackend: reload, tabs, chapters, trainers
// and the two ways out of the screen.
class TestCourseDetail : public QObject
{
    Q_OBJECT

private:
    // Declared in order of dependence: members are destroyed backwards, so the controller ends
    // first and the backend last, as in cleanup().
    std::unique_ptr<FakeBackend> backendOfCase;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<CourseDetailController> controller;

    FakeBackend &backend() { return *backendOfCase; }

    // A controller opened on "pv-1" whose reload has been answered.
    void open()
    {
        controller = std::make_unique<CourseDetailController>();
        controller->setArgument(QString("pv-1"));
        // Once this returns the course has been answered, but the first tab's content may still be
        // on its way; tests that need it wait with QTRY_COMPARE on the load state.
        awaitTask(controller->initialize());
    }
    // The rows model as (type, title) pairs.
    QStringList rows() const
    {
        // Reads through data() and the roles, as a view would. A row without a title ends in the
        // bare colon, so a loading chapter shows up as "skeleton:".
        QStringList out;
        CourseDetailRows *m = controller->rows();
        for (int r = 0; r < m->rowCount(); ++r)
            out << enumText(CourseDetailRows::RowType(m->data(m->index(r), CourseDetailRows::RowTypeRole).toInt()))
                    + ":" + m->data(m->index(r), CourseDetailRows::TitleRole).toString();
        return out;
    }

private slots:
    // The environment needs baseUrl(), so the backend has to exist first.
    void init()
    {
        backendOfCase = std::make_unique<FakeBackend>();
        env = std::make_unique<TestEnv>(backend().baseUrl());
        ToastHost::instance()->clearHistory();
        // Leaves the course as the one screen on the stack, so a test can tell "stayed"
        // (CourseDetail) from "left" (MyCourses or SignInWithEmail) by the whole list.
        Navigator::instance()->pushNamedAndRemoveAll(Route::Course, "pv-1");
    }
    // The controller goes first, while the environment and the backend it talks to still exist.
    void cleanup()
    {
        controller.reset();
        env.reset();
        backendOfCase.reset();
    }

    // One name keeps a trailing blank, two are joined by "and", and from three on the first name
    // is followed by the count of all trainers, not of the remaining ones: three trainers give
    // "Ada L 3 and more". The total counts non-empty pictures, so "1", "2", "" and "4" make 3.
    void trainerText_data()
    {
        QTest::addColumn<QList<UserModel>>("trainers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<int>("total");
        QTest::newRow("none") << QList<UserModel>{} << "" << QStringList{} << 0;
        QTest::newRow("one") << QList{trainer("Ada", "Lovelace", "a.png")} << "Ada Lovelace " << QStringList{"a.png"}
                             << 1;
        QTest::newRow("two") << QList{trainer("Ada", "Lovelace"), trainer("Alan", "Turing", "t.png")}
                             << "Ada Lovelace and Alan Turing" << QStringList{"t.png"} << 1;
        QTest::newRow("three") << QList{trainer("Ada", "L"), trainer("B", "B"), trainer("C", "C")} << "Ada L 3 and more"
                               << QStringList{} << 0;
        QTest::newRow("four, three pictures, one empty")
            << QList{trainer("Ada", "L", "1"), trainer("B", "B", "2"), trainer("C", "C", ""), trainer("D", "D", "4")}
            << "Ada L 4 and more" << QStringList{"1", "2", "4"} << 3;
    }
    void trainerText()
    {
        QFETCH(QList<UserModel>, trainers);
        QTEST(trainersText(trainers), "text");
        // Pictures through the controller: trainers arrive from the backend in list order.
        Json ids = Json::array();
        // Trainer i becomes user "u" + i with a reply of its own, so a list of two asks for
        // /user/u0 and /user/u1.
        for (int i = 0; i < trainers.size(); ++i) {
            ids.push_back("u" + number(i));
            backend().on("GET", "/user/u" + QString::number(i), FakeBackend::payloadOf(trainers[i].toJson()));
        }
        // No tabs: this test compares nothing that comes from tab content.
        backend().on("GET", "/productvariant/pv-1", FakeBackend::payloadOf(course(0, ids)));
        open();
        // The trainers are separate requests and may be answered after open() has returned, so the
        // pictures are read only once the list is complete.
        QTRY_COMPARE(controller->variantState()->trainers().size(), trainers.size());
        QFETCH(QStringList, pictures);
        QCOMPARE(controller->trainerPictures().size(), pictures.size());
        QTEST(controller->trainerPictureTotal(), "total");
        QCOMPARE(controller->hasTrainers(), !trainers.isEmpty());
    }

    // Four kinds of children become rows, whatever their case; folders and unknown kinds such as
    // "quiz" are dropped. A folder left with no rows gives NoContent, and one that is not in the
    // cache gives Skeleton. A chapter that is no folder gives None with no titles, so an empty
    // list alone does not mean NoContent.
    void chapterRowFilter_data()
    {
        QTest::addColumn<QByteArray>("chapter");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<int>("placeholder");
        QTest::addColumn<QStringList>("titles");
        // Used both cached and uncached, so that the cache is the one difference between those two
        // rows. Of its three children the folder "F2" is dropped.
        const QByteArray mixed = text(folder(10, {child(1, "recordedVideos"), folder(2), child(3, "StudyMaterial")}));
        QTest::newRow("video, folder, material") << mixed << true << int(ChapterRows::None) << QStringList{"C1", "C3"};
        QTest::newRow("all four kinds, any case")
            << text(folder(10,
                           {child(1, "LiveClass"), child(2, "EXAM"), child(3, "recordedvideos"),
                            child(4, "studymaterial"), child(5, "quiz")}))
            << true << int(ChapterRows::None) << QStringList{"C1", "C2", "C3", "C4"};
        QTest::newRow("only folders") << text(folder(10, {folder(2), folder(3)})) << true << int(ChapterRows::NoContent)
                                      << QStringList{};
        QTest::newRow("no children member") << QByteArray(R"({"id":"10","type":"Directory","data":{}})") << true
                                            << int(ChapterRows::NoContent) << QStringList{};
        QTest::newRow("not cached yet") << mixed << false << int(ChapterRows::Skeleton) << QStringList{};
        QTest::newRow("not a folder") << text(child(10, "exam")) << true << int(ChapterRows::None) << QStringList{};
    }
    void chapterRowFilter()
    {
        QFETCH(QByteArray, chapter);
        QFETCH(bool, cached);
        const ContentModel c = content(chapter);
        // The cache is keyed by the number 10, while the chapter carries its id as the text "10";
        // the lookup has to bridge the two.
        QHash<qint64, ContentModel> cache;
        if (cached)
            cache.insert(10, c);
        const ChapterRows rows = chapterContentList(c, cache);
        QTEST(int(rows.placeholder), "placeholder");
        QStringList titles;
        for (const ContentModel &r : rows.contents)
            titles << r.title.value_or("");
        QTEST(titles, "titles");
    }

    // Three tabs: the first loads at once; the third shows the skeleton without the strip, then
    // the strip and its chapters.
    void tabStripFollowsStatus()
    {
        backend().on("GET", "/productvariant/pv-1", FakeBackend::payloadOf(course(3)));
        // Json::array() is spelled out because a braced list with a single Json in it may be taken
        // as a copy of that element instead of a list of one. Lists of two or more need no such
        // help.
        backend().on("GET", "/content/100", FakeBackend::payloadOf(folder(100, Json::array({folder(110)}))));
        FakeBackend::Reply slow = FakeBackend::payloadOf(folder(300, {folder(310), folder(320)}));
        // Without the delay the loading state might be over before the checks after selectTab()
        // could see it.
        slow.delayMs = 300;
        backend().on("GET", "/content/300", slow);
        open();
        QCOMPARE(controller->tabTitles(), (QStringList{"Tab 1", "Tab 2", "Tab 3"}));
        QTRY_COMPARE(enumText(controller->loadState()), QString("loaded"));
        QVERIFY(controller->tabStripVisible());
        QCOMPARE(rows(), QStringList{"chapter:F110"});

        // The index counts from zero, so 2 is the tab with id 300. The checks that follow do not
        // wait: the status has to change before selectTab() returns.
        controller->selectTab(2);
        QCOMPARE(controller->status(), QString(Status::Fetching));
        QCOMPARE(enumText(controller->loadState()), QString("loading"));
        QVERIFY(!controller->tabStripVisible());
        // Waiting runs the event loop, which lets the delayed answer in. The strip and the loaded
        // state are expected to arrive together, so the load state needs no wait of its own.
        QTRY_VERIFY(controller->tabStripVisible());
        QCOMPARE(enumText(controller->loadState()), QString("loaded"));
        QCOMPARE(rows(), (QStringList{"chapter:F310", "chapter:F320"}));
        QCOMPARE(controller->selectedTabIndex(), 2);
    }

    // What the body shows once the course is in, by the tab's root content.
    void bodyByTabContent_data()
    {
        // A course without items and a root that fails to load both end in sessionExpired. A root
        // that arrives without a list of children, in whatever way, ends in noContent, and an
        // empty list is enough for loaded.
        QTest::addColumn<int>("items");
        QTest::addColumn<QByteArray>("root"); // empty: the content request fails
        QTest::addColumn<QString>("body");
        // This course has no tab 100 to ask for; "x" merely keeps the root from being empty, which
        // would select the error reply.
        QTest::newRow("no items") << 0 << QByteArray("x") << "sessionExpired";
        QTest::newRow("root cannot be loaded") << 1 << QByteArray() << "sessionExpired";
        QTest::newRow("root without data") << 1 << QByteArray(R"({"id":"100","type":"directory"})") << "noContent";
        QTest::newRow("data without children") << 1 << QByteArray(R"({"id":"100","data":{"x":1}})") << "noContent";
        QTest::newRow("data not an object") << 1 << QByteArray(R"({"id":"100","data":[1]})") << "noContent";
        QTest::newRow("children") << 1 << text(folder(100)) << "loaded";
    }
    void bodyByTabContent()
    {
        QFETCH(int, items);
        QFETCH(QByteArray, root);
        backend().on("GET", "/productvariant/pv-1", FakeBackend::payloadOf(course(items)));
        backend().on("GET", "/content/100",
                     root.isEmpty() ? FakeBackend::error(500, "E", "broken") : FakeBackend::payload(root));
        open();
        QFETCH(QString, body);
        QTRY_COMPARE(enumText(controller->loadState()), body);
        // The strip stays in each of these end states, even with no tabs in it; it is hidden while
        // loading and after a failed connection.
        QVERIFY(controller->tabStripVisible());
        QCOMPARE(controller->tabTitles().size(), items);
    }

    // A title that is a number cannot be read as a course and is reported like an error reply. A
    // null payload is a successful answer with no course in it and has its own text.
    void failedReloadLeaves_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("error reply") << FakeBackend::error(500, "ServerError", "boom") << "Some error occurred";
        QTest::newRow("unreadable course")
            << FakeBackend::payload(R"({"productVariantTitle":5})") << "Some error occurred";
        QTest::newRow("null payload") << FakeBackend::payload("null") << "Course not found";
    }
    void failedReloadLeaves()
    {
        QFETCH(FakeBackend::Reply, reply);
        backend().on("GET", "/productvariant/pv-1", reply);
        open();
        // value(0) yields an empty string when no toast was shown, so the test fails with a
        // readable comparison instead of an assertion.
        QTEST(ToastHost::instance()->history().value(0), "toast");
        QCOMPARE(ToastHost::instance()->history().size(), 1);
        // Comparing the whole stack shows that the course screen was replaced, not covered by
        // another one.
        QCOMPARE(Navigator::instance()->screens(), QStringList{"MyCourses"});
        QCOMPARE(enumText(controller->loadState()), QString("empty"));
    }

    void connectionFailedThenRetry()
    {
        // A second environment whose address has no backend behind it. The controller is opened
        // after it is made, so its requests go there.
        TestEnv unreachable("http://127.0.0.1:9");
        open();
        QCOMPARE(enumText(controller->loadState()), QString("connectionFailed"));
        QVERIFY(!controller->tabStripVisible());
        // Unlike an error reply, a failed connection shows no toast and keeps the student on the
        // screen, where a retry is possible.
        QVERIFY(ToastHost::instance()->history().isEmpty());
        QCOMPARE(Navigator::instance()->screens(), QStringList{"CourseDetail"});

        env = std::make_unique<TestEnv>(backend().baseUrl());
        backend().on("GET", "/productvariant/pv-1", FakeBackend::payloadOf(course(0)));
        // The retry runs initialize() again on the same controller, which still knows "pv-1". With
        // no tabs the end state is sessionExpired, so the title is what shows that the course
        // arrived.
        awaitTask(controller->initialize());
        QCOMPARE(enumText(controller->loadState()), QString("sessionExpired"));
        QCOMPARE(controller->productVariantTitle(), QString("Algebra"));
    }

    void sessionLossGoesToSignIn()
    {
        backend().on("GET", "/productvariant/pv-1", FakeBackend::payloadOf(course(0)));
        open();
        // init() does not clear the dialog history, and this test counts entries in it.
        DialogHost::instance()->clearHistory();
        AuthState *auth = StoreRegistry::instance().authState();
        // Sets the state directly, without a sign-in request. The notification must not raise the
        // dialog by itself; the check before logout() makes sure that the dialog counted later
        // comes from the logout.
        StoreTestAccess::setStatus(*auth, Status::Authenticated);
        auth->notifyListeners();
        QVERIFY(DialogHost::instance()->history().isEmpty());
        awaitTask(auth->logout());
        QCOMPARE(Navigator::instance()->screens(), QStringList{"SignInWithEmail"});
        QCOMPARE(DialogHost::instance()->history().size(), 1);
        const DialogHost::Shown shown = DialogHost::instance()->history().first();
        // Joined into one string, so that a mismatch prints title, text and button together.
        QCOMPARE(shown.title + "|" + shown.text + "|" + shown.button, QString("Session Expired|Please login again|Ok"));
    }

    // An open chapter comes from the cache without a request; after pull-to-refresh it is asked
    // for again.
    void chapterCacheAndRefresh()
    {
        backend().on("GET", "/productvariant/pv-1", FakeBackend::payloadOf(course(1)));
        backend().on("GET", "/content/100", FakeBackend::payloadOf(folder(100, {folder(110), child(120, "exam")})));
        backend().on("GET", "/content/110",
                     FakeBackend::payloadOf(folder(110, {child(1, "recordedvideos"), child(2, "liveclass")})));
        open();
        QTRY_COMPARE(enumText(controller->loadState()), QString("loaded"));
        QCOMPARE(rows(), (QStringList{"chapter:F110", "chapter:C120"}));

        // Index 0 is the chapter F110. Its skeleton row goes directly below it, ahead of the next
        // chapter, and is later replaced in the same place.
        controller->setChapterExpanded(0, true);
        QCOMPARE(rows(), (QStringList{"chapter:F110", "skeleton:", "chapter:C120"}));
        QTRY_COMPARE(rows(), (QStringList{"chapter:F110", "content:C1", "content:C2", "chapter:C120"}));
        QCOMPARE(backend().requestsTo("/content/110").size(), 1);

        controller->setChapterExpanded(0, false);
        QCOMPARE(rows(), (QStringList{"chapter:F110", "chapter:C120"}));
        // No wait and no skeleton this time: the rows have to be there when the call returns,
        // which works only from the cache.
        controller->setChapterExpanded(0, true);
        QCOMPARE(rows(), (QStringList{"chapter:F110", "content:C1", "content:C2", "chapter:C120"}));
        QCOMPARE(backend().requestsTo("/content/110").size(), 1);

        awaitTask(controller->reload());
        // Compared without waiting, so the task of reload() has to cover the tab's content as well
        // as the course. The count of 2 for /content/100 is one from open() and one from here.
        QCOMPARE(enumText(controller->loadState()), QString("loaded"));
        QCOMPARE(backend().requestsTo("/content/100").size(), 2);
        QCOMPARE(rows(), (QStringList{"chapter:F110", "chapter:C120"})); // tiles start collapsed
        // The awaitable form of setChapterExpanded(), so the rows can be compared as soon as it
        // ends.
        awaitTask(controller->expandChapter(0, true));
        QCOMPARE(backend().requestsTo("/content/110").size(), 2);
        QCOMPARE(rows(), (QStringList{"chapter:F110", "content:C1", "content:C2", "chapter:C120"}));
    }

    // A chapter closed and opened again while it loads is asked for twice; the second answer
    // brings the rows already shown, which stay as they are (no rows removed and made again).
    void secondAnswerOfSameRowsKeepsThem()
    {
        backend().on("GET", "/productvariant/pv-1", FakeBackend::payloadOf(course(1)));
        backend().on("GET", "/content/100", FakeBackend::payloadOf(folder(100, Json::array({folder(110)}))));
        FakeBackend::Reply reply =
            FakeBackend::payloadOf(folder(110, {child(1, "recordedvideos"), child(2, "liveclass")}));
        // Long enough for the chapter to be closed and opened again before the first answer.
        reply.delayMs = 100;
        backend().on("GET", "/content/110", reply);
        open();
        QTRY_COMPARE(enumText(controller->loadState()), QString("loaded"));

        // The coroutine starts at once; the task is kept so that its end can be awaited later,
        // apart from the second one.
        QCoro::Task<void> first = controller->expandChapter(0, true);
        // The first request must have reached the backend before the reply is exchanged, or it
        // could be answered with the longer delay as well.
        QTRY_COMPARE(backend().requestsTo("/content/110").size(), 1);
        reply.delayMs = 600; // the second answer comes well after the first
        backend().on("GET", "/content/110", reply);
        controller->setChapterExpanded(0, false);
        QCoro::Task<void> second = controller->expandChapter(0, true);
        // Nothing is cached yet, so opening again shows the skeleton once more and sends the
        // second request.
        QCOMPARE(rows(), (QStringList{"chapter:F110", "skeleton:"}));
        // The first answer fills the rows although the chapter was closed after asking.
        awaitTask(std::move(first));
        QCOMPARE(rows(), (QStringList{"chapter:F110", "content:C1", "content:C2"}));

        CourseDetailRows *model = controller->rows();
        // Attached after the first answer has brought its rows, so only changes made by the second
        // answer are counted.
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        awaitTask(std::move(second));
        QCOMPARE(backend().requestsTo("/content/110").size(), 2);
        // Counts cannot be negative, so the sum is 0 only when none of the three signals came.
        QCOMPARE(removed.count() + inserted.count() + reset.count(), 0);
        QCOMPARE(rows(), (QStringList{"chapter:F110", "content:C1", "content:C2"}));
    }

    void headerFromArgumentThenReload()
    {
        FakeBackend::Reply slow =
            FakeBackend::payload(R"({"productVariantID":"pv-1","productVariantTitle":"Reloaded"})");
        slow.delayMs = 200;
        backend().on("GET", "/productvariant/pv-1", slow);
        controller = std::make_unique<CourseDetailController>();
        // The argument is a whole course here instead of an id, which lets the header show
        // something before any answer. The rating text "NULL" counts as no rating and shows as
        // "n/a".
        controller->setArgument(QVariant::fromValue(ProductVariantModel::fromJson(
            Json::parse(R"({"productVariantID":"pv-1","productVariantTitle":"Listed","rating":"NULL",)"
                        R"("productVariantThumbnailPath":"media/p.png"})"))));
        QCOMPARE(controller->heroTag(), QString("pv-1-header-img"));
        QCOMPARE(controller->productVariantTitle(), QString("Listed"));
        QCOMPARE(controller->rating(), QString("n/a"));
        QVERIFY(!controller->hasRating());
        awaitTask(controller->initialize());
        QCOMPARE(backend().requestsTo("/productvariant/pv-1").size(), 1);
        QCOMPARE(controller->productVariantTitle(), QString("Reloaded"));
        // The argument had the thumbnail "media/p.png" and the answer has none: the reloaded
        // course replaces the listed one as a whole, and members it lacks do not survive.
        QCOMPARE(controller->thumbnailPath(), QString());
        QCOMPARE(controller->productTitle(), QString());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its .moc has to be included after it or the test
// does not link.
LMS_QUICK_TEST_MAIN(TestCourseDetail)
#include "tst_course_detail.moc"
