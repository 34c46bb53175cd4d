/*
 * Checks the rules that place a course in a tab, the expiry date text, and the list model that
 * shows one tab at a time. The clock is fixed before each test and reset after it, so start and
 * expiry comparisons do not depend on the day of the run. Rule tests parse JSON into courses and
 * sort them directly. Model tests put the JSON in the preference cache, attach a store to the
 * model and then load, so the rows arrive through the store's own change path.
 */
#include "store/course_list_model.h"
#include "store/product_Variants.module.h"
#include "test_support.h"
#include "utils/clock.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Noon is local time, because the rows write their dates without a zone and two of them must match
// this instant exactly.
QDateTime fixedNow()
{
    return QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::LocalTime);
}

ProductVariantModel course(const QByteArray &json)
{
    return ProductVariantModel::fromJson(Json::parse(json.toStdString()));
}

// The tabs a course lands in: E, U and X for Enrolled, Unenrolled, Expired.
QString tabsOf(const ProductVariantModel &c)
{
    // With one course in the list, a tab is either empty or holds it. A course sorted into two
    // tabs would give two letters, such as "EX", so a single expected letter also proves that the
    // tabs exclude each other.
    const CourseTabs tabs = CourseTabs::sort({c});
    return QString(tabs.enrolled.isEmpty() ? "" : "E") + (tabs.unenrolled.isEmpty() ? "" : "U")
        + (tabs.expired.isEmpty() ? "" : "X");
}

// One course for each tab, in tab order, and a fourth whose status fits none. The statuses differ
// in case on purpose of the comparison, which must ignore it.
const QByteArray &fourCourses()
{
    static const QByteArray json =
        R"([{"productVariantID": "1", "productVariantTitle": "Algebra", "productVariantStatus": "Published",)"
        R"(  "subscriptionStatus": "Enrolled", "rating": "4.5", "expiresAt": "2025-12-31T00:00:00Z",)"
        R"(  "productVariantThumbnailPath": "https://img/1.png", "product": {"productTitle": "Maths"}},)"
        R"( {"productVariantID": "2", "productVariantStatus": "published", "subscriptionStatus": "Unenrolled"},)"
        R"( {"productVariantID": "3", "productVariantStatus": "published", "subscriptionStatus": "enrolled",)"
        R"(  "endDate": "2025-03-05T00:00:00Z"},)"
        R"( {"productVariantID": "4", "productVariantStatus": "published", "subscriptionStatus": "Blocked"}])";
    return json;
}

} // namespace

// Sorting courses into the Enrolled / Unenrolled / Expired tabs, and the list model over them.
class TestProductVariantFilters : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each data row as well, so no row sees a clock left by another.
    void init() { Clock::setFixed(fixedNow()); }
    void cleanup() { Clock::reset(); }

    // The rows follow the order of the rules. A draft, a missing course status or a start not yet
    // past hides the course. Otherwise an expiry in the past puts it in Expired whatever the
    // subscription says, and only then does the subscription choose between Enrolled, Unenrolled
    // and nowhere.
    void oneCoursePerCase_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("tabs");
        QTest::newRow("enrolled, no dates")
            << QByteArray(R"({"productVariantStatus":"live","subscriptionStatus":"Enrolled"})") << "E";
        QTest::newRow("allowed counts as enrolled")
            << QByteArray(R"({"productVariantStatus":"live","subscriptionStatus":"ALLOWED"})") << "E";
        // Either expiresAt or endDate can expire a course; the rows use both.
        QTest::newRow("enrolled but expired")
            << QByteArray(R"({"productVariantStatus":"live","subscriptionStatus":"ENROLLED","expiresAt":"2025-05-01"})")
            << "X";
        QTest::newRow("unenrolled") << QByteArray(
            R"({"productVariantStatus":"live","subscriptionStatus":"unenrolled"})")
                                    << "U";
        QTest::newRow("unenrolled and expired: Expired only")
            << QByteArray(R"({"productVariantStatus":"live","subscriptionStatus":"Unenrolled","endDate":"2025-05-31"})")
            << "X";
        QTest::newRow("blocked, not expired: nowhere")
            << QByteArray(R"({"productVariantStatus":"live","subscriptionStatus":"blocked"})") << "";
        // A blocked course is hidden while it runs, yet shows up once it has expired, because
        // expiry is decided without regard to the subscription.
        QTest::newRow("blocked and expired")
            << QByteArray(R"({"productVariantStatus":"live","subscriptionStatus":"blocked","endDate":"2025-01-01"})")
            << "X";
        QTest::newRow("no subscription status") << QByteArray(R"({"productVariantStatus":"live"})") << "";
        QTest::newRow("draft") << QByteArray(R"({"productVariantStatus":"draft","subscriptionStatus":"enrolled"})")
                               << "";
        // Being a draft outweighs expiry, and its spelling is compared without case.
        QTest::newRow("Draft in capitals, expired")
            << QByteArray(R"({"productVariantStatus":"DRAFT","subscriptionStatus":"enrolled","endDate":"2025-01-01"})")
            << "";
        QTest::newRow("no course status") << QByteArray(R"({"subscriptionStatus":"enrolled"})") << "";
        QTest::newRow("starts tomorrow") << QByteArray(
            R"({"productVariantStatus":"live","subscriptionStatus":"enrolled","startDate":"2025-06-02"})")
                                         << "";
        // The start must be strictly earlier than now: 12:00:00 against 12:00:00 still hides the
        // course, while 11:59:59 shows it.
        QTest::newRow("starts exactly now") << QByteArray(
            R"({"productVariantStatus":"live","subscriptionStatus":"enrolled","startDate":"2025-06-01T12:00:00"})")
                                            << "";
        QTest::newRow("started a second ago") << QByteArray(
            R"({"productVariantStatus":"live","subscriptionStatus":"enrolled","startDate":"2025-06-01T11:59:59"})")
                                              << "E";
        // A start that cannot be read sets no limit, so the course counts as started and is not
        // hidden.
        QTest::newRow("start not a date: started")
            << QByteArray(R"({"productVariantStatus":"live","subscriptionStatus":"enrolled","startDate":"soon"})")
            << "E";
        // Expiry is strict too: at the very instant of expiry the course is still Enrolled.
        QTest::newRow("expires exactly now: not yet") << QByteArray(
            R"({"productVariantStatus":"live","subscriptionStatus":"enrolled","expiresAt":"2025-06-01T12:00:00"})")
                                                      << "E";
    }
    void oneCoursePerCase()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, tabs);
        QCOMPARE(tabsOf(course(json)), tabs);
    }

    void fourCoursesGiveOnePerTab()
    {
        QList<ProductVariantModel> courses;
        for (const Json &c : Json::parse(fourCourses().toStdString()))
            courses.append(ProductVariantModel::fromJson(c));
        const CourseTabs tabs = CourseTabs::sort(courses);
        // The tabs hold positions in the sorted list, not courses. Position 3, the blocked course,
        // appears in none of them.
        QCOMPARE(tabs.enrolled, QList<int>{0});
        QCOMPARE(tabs.unenrolled, QList<int>{1});
        QCOMPARE(tabs.expired, QList<int>{2});
    }

    void expiryDateText_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << ""
                              << "";
        // The date is not moved to local time. West of Greenwich midnight UTC is still 4 March,
        // and at UTC+1 the 23:30 in the next row is already 6 March, yet both must show the 5th.
        QTest::newRow("utc value shows its utc date") << "2025-03-05T00:00:00Z"
                                                      << "05/Mar/2025";
        QTest::newRow("late utc evening") << "2025-03-05T23:30:00Z"
                                          << "05/Mar/2025";
        QTest::newRow("local date") << "2024-12-09"
                                    << "09/Dec/2024";
    }
    void expiryDateText()
    {
        QFETCH(QString, date);
        QFETCH(QString, text);
        // No date at all gives empty text, which is how the first row is passed in.
        QCOMPARE(formatExpiryDate(date.isEmpty() ? std::nullopt : Dates::parse(date)), text);
    }

    void listModelFollowsTheStore()
    {
        TestEnv env("http://127.0.0.1:9");
        // The cache must be filled before the store is asked to load, since that is the only
        // source of courses here.
        awaitTask(env.preferences()->setString(ProductVariantState::kCacheKey,
                                               toQ(Json::parse(fourCourses().toStdString()).dump())));
        ProductVariantState store;
        CourseListModel model;
        // The store is attached while still empty, so the courses below can only appear if the
        // model reacts to the later load.
        model.setStore(&store);
        QVERIFY(!model.hasCourses());
        QCOMPARE(model.rowCount(), 0);

        QSignalSpy counts(&model, &CourseListModel::countsChanged);
        awaitTask(store.getFromLocalStorageIfAvailable());
        // One load gives one signal, even though all three counts change.
        QCOMPARE(counts.count(), 1);
        QVERIFY(model.hasCourses());
        QCOMPARE(model.enrolledCount(), 1);
        QCOMPARE(model.unenrolledCount(), 1);
        QCOMPARE(model.expiredCount(), 1);

        const QHash<int, QByteArray> names = model.roleNames();
        // Looks roles up by name, so the names given by roleNames are tested along with the
        // values.
        auto role = [&](int row, const char *name) { return model.data(model.index(row), names.key(name)); };
        // Only the Enrolled tab is shown at first, so one of the four courses is a row.
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(role(0, "productVariantID").toString(), QString("1"));
        QCOMPARE(role(0, "productTitle").toString(), QString("Maths"));
        QCOMPARE(role(0, "productVariantTitle").toString(), QString("Algebra"));
        QCOMPARE(role(0, "thumbnailPath").toString(), QString("https://img/1.png"));
        QCOMPARE(role(0, "rating").toString(), QString("4.5"));
        QCOMPARE(role(0, "expiryLabel").toString(), QString("Expires At: "));
        QCOMPARE(role(0, "expiryDate").toString(), QString("31/Dec/2025"));

        QSignalSpy tabChanges(&model, &CourseListModel::tabChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setTab(int(CourseTab::Unenrolled));
        QCOMPARE(tabChanges.count(), 1);
        // Switching tabs must not reset the model: rows are updated, added or removed instead.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(role(0, "productVariantID").toString(), QString("2"));
        QCOMPARE(role(0, "hasRating").toBool(), false);
        // A course without a rating still gives a text to show, and one without dates gives an
        // empty label.
        QCOMPARE(role(0, "rating").toString(), QString("n/a"));
        QCOMPARE(role(0, "expiryLabel").toString(), QString(""));
        QCOMPARE(role(0, "isUnenrolled").toBool(), true);

        model.setTab(int(CourseTab::Expired));
        QCOMPARE(role(0, "productVariantID").toString(), QString("3"));
        // The label depends on whether the date has passed. This date comes from endDate, while
        // the first course's came from expiresAt.
        QCOMPARE(role(0, "expiryLabel").toString(), QString("Expired At: "));
        QCOMPARE(role(0, "expiryDate").toString(), QString("05/Mar/2025"));
        QCOMPARE(role(0, "isEnded").toBool(), true);
        QCOMPARE(model.courseAt(0)->productVariantID, QString("3"));
        // The tab has one row, so row 1 is past the end and gives an empty result.
        QVERIFY(!model.courseAt(1));

        // Re-selecting the shown tab and an unknown tab change nothing.
        model.setTab(int(CourseTab::Expired));
        model.setTab(7);
        // The count stays at the two real switches, to Unenrolled and then to Expired.
        QCOMPARE(tabChanges.count(), 2);
        QCOMPARE(model.tab(), int(CourseTab::Expired));
    }

    // Tabs of different lengths: the model reports the rows it keeps, adds and drops, stays
    // consistent for Qt's model checker, and every row shows its own tab's course.
    void tabSwitchBetweenLengths()
    {
        QString list;
        const char *statuses[] = {"Enrolled", "Enrolled", "Enrolled", "Unenrolled"};
        // Each id equals the course's position, so ids 0 to 2 are Enrolled and 3 is Unenrolled.
        // The comma goes before every entry but the first.
        for (int i = 0; i < 4; ++i)
            list += QString(R"(%1{"productVariantID":"%2","productVariantStatus":"live","subscriptionStatus":"%3"})")
                        .arg(i ? "," : "")
                        .arg(i)
                        .arg(statuses[i]);
        TestEnv env("http://127.0.0.1:9");
        awaitTask(env.preferences()->setString(ProductVariantState::kCacheKey, "[" + list + "]"));
        ProductVariantState store;
        CourseListModel model;
        // Attached before the store, so the checker also watches the rows that the load brings in.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setStore(&store);
        awaitTask(store.getFromLocalStorageIfAvailable());
        QCOMPARE(model.rowCount(), 3);

        // The spies start after the load, so only tab switches are counted.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        auto idAt = [&](int row) {
            return model.data(model.index(row), CourseListModel::ProductVariantIDRole).toString();
        };

        // Row 0 exists in both tabs and is reported as changed. Rows 1 to 2 are surplus and go in
        // a single removal, whose arguments 1 and 2 are the first and last row.
        model.setTab(int(CourseTab::Unenrolled)); // 3 rows -> 1
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed[0][1].toInt(), 1);
        QCOMPARE(removed[0][2].toInt(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(idAt(0), QString("3"));

        model.setTab(int(CourseTab::Expired)); // 1 row -> none
        QCOMPARE(model.rowCount(), 0);
        // No row is common to both tabs, so the count stays at 1 from the switch before.
        QCOMPARE(changed.count(), 1);

        model.setTab(int(CourseTab::Enrolled)); // none -> 3 rows
        QCOMPARE(model.rowCount(), 3);
        // Starting from no rows, all three arrive in one insertion covering rows 0 to 2.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted[0][1].toInt(), 0);
        QCOMPARE(inserted[0][2].toInt(), 2);
        QCOMPARE(QStringList({idAt(0), idAt(1), idAt(2)}), QStringList({"0", "1", "2"}));
    }
};

QTEST_GUILESS_MAIN(TestProductVariantFilters)
#include "tst_product_variant_filters.moc"
