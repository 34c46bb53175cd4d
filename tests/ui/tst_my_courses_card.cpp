/*
 * Builds courses from JSON, taps them, and checks what a tap leaves behind: the outcome name, the
 * dialogs recorded by DialogHost and the screen stack of Navigator. A second group checks the
 * expiry text twice, once from the model and once through a list-model row that cardRow builds
 * from stored data, so both paths must agree. Clock is fixed before each test row, and the dates
 * in the tables are chosen around that moment. DialogHost and Navigator are shared by all tests,
 * so a test clears the dialog history or compares with the earlier screens instead of assuming an
 * empty start.
 */
#include "components/dialog_host.h"
#include "courses/course_tap.h"
#include "qml_warning_rule.h"
#include "router/navigator.h"
#include "store/course_list_model.h"
#include "store/product_Variants.module.h"
#include "test_support.h"
#include "utils/clock.h"
#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin needs this reference; without it the linker may drop the plugin
// and its types would be missing at run time.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
ProductVariantModel course(const char *json)
{
    return ProductVariantModel::fromJson(Json::parse(json));
}

// The list-model row of one visible course, as the card receives it (the course is enrolled,
// so it sits in the Enrolled tab, or in Expired once expired).
QVariantMap cardRow(const QByteArray &json)
{
    Json c = Json::parse(json.toStdString());
    // Both statuses are overwritten whatever the caller's JSON holds, so that even "{}" becomes a
    // course the list shows.
    c["productVariantStatus"] = "Active";
    c["subscriptionStatus"] = "Enrolled";
    // The course reaches the store through the preference written below, so no server is started
    // for this address.
    TestEnv env("http://127.0.0.1:9");
    // The cache holds an array of courses, hence the one-element wrapper. The write is awaited
    // because the store reads the same key right after.
    awaitTask(env.preferences()->setString(ProductVariantState::kCacheKey, toQ(Json::array({c}).dump())));
    ProductVariantState store;
    awaitTask(store.getFromLocalStorageIfAvailable());
    CourseListModel model;
    model.setStore(&store);
    // An expired course leaves the first tab empty. With expiresAt 2025-03-05 and the clock at
    // 2025-06-01 the row count is 0, and index(0) would have no row behind it until the tab is
    // changed.
    if (model.rowCount() == 0)
        model.setTab(int(CourseTab::Expired));
    // Values are copied out under their role names, so the result stays usable after the model,
    // the store and the environment are destroyed on return.
    QVariantMap row;
    const QHash<int, QByteArray> roles = model.roleNames();
    for (auto it = roles.begin(); it != roles.end(); ++it)
        row.insert(QString::fromLatin1(it.value()), model.data(model.index(0), it.key()));
    return row;
}

} // namespace

// The course card's tap decision and its texts.
class TestMyCoursesCard : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before any QML that uses Qt Quick Controls is loaded; a later
    // call has no effect.
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init() { Clock::setFixed(QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC)); }
    void cleanup() { Clock::reset(); }

    // An empty dialogTitle means that the course should open and no dialog should appear. Several
    // rows meet more than one condition at once, which pins the order of the checks: blocked
    // first, then unenrolled, then ended, then expired.
    void tapDecision_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("dialogTitle");
        // "now" is 2025-06-01 12:00 UTC.
        QTest::newRow("blocked beats unenrolled, ended and expired") << QByteArray(
            R"({"subscriptionStatus":"Blocked","endDate":"2025-01-01T00:00:00Z","expiresAt":"2025-01-01T00:00:00Z"})")
                                                                     << "paymentDue"
                                                                     << "Payment Due!";
        // The status is in lower case here and capitalised in the row above, so matching has to
        // ignore case.
        QTest::newRow("blocked, no dates") << QByteArray(R"({"subscriptionStatus":"blocked"})") << "paymentDue"
                                           << "Payment Due!";
        QTest::newRow("unenrolled with a past end date")
            << QByteArray(R"({"subscriptionStatus":"Unenrolled","endDate":"2025-01-01T00:00:00Z"})") << "unenrolled"
            << "Course Unenrolled!";
        QTest::newRow("ended") << QByteArray(R"({"subscriptionStatus":"Enrolled","endDate":"2025-05-31T00:00:00Z"})")
                               << "ended"
                               << "Course Ended!";
        // The end date is still ahead but the expiry of 2025-05-01 has passed, so the expiry alone
        // leads to the payment dialog.
        QTest::newRow("expired, end date later") << QByteArray(
            R"({"subscriptionStatus":"Enrolled","endDate":"2026-01-01T00:00:00Z","expiresAt":"2025-05-01T00:00:00Z"})")
                                                 << "paymentDue"
                                                 << "Payment Due!";
        QTest::newRow("expired, no end date")
            << QByteArray(R"({"subscriptionStatus":"Enrolled","expiresAt":"2025-05-01T00:00:00Z"})") << "paymentDue"
            << "Payment Due!";
        QTest::newRow("enrolled, no dates")
            << QByteArray(R"({"productVariantID":"c1","subscriptionStatus":"Enrolled"})") << "open"
            << "";
        // A missing status does not block: with no dates either, the course opens.
        QTest::newRow("no subscription status") << QByteArray(R"({"productVariantID":"c2"})") << "open"
                                                << "";
        // Midnight on 2025-06-02 is 12 hours after the fixed time, so the course has not expired
        // yet.
        QTest::newRow("expiry in the future") << QByteArray(
            R"({"productVariantID":"c3","subscriptionStatus":"Allowed","expiresAt":"2025-06-02T00:00:00Z"})")
                                              << "open"
                                              << "";
    }
    void tapDecision()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QFETCH(QString, dialogTitle);
        // The history outlives a row, so dialogs from earlier rows would spoil the count below.
        DialogHost::instance()->clearHistory();
        // Rows that open a course leave its screen on the stack. The size taken here is what
        // proves a new push, since currentScreen may already be CourseDetail from the row before.
        const QStringList screensBefore = Navigator::instance()->screens();

        const ProductVariantModel c = course(json.constData());
        QCOMPARE(courseTapOutcomeName(tapCourse(c)), outcome);

        const QList<DialogHost::Shown> shown = DialogHost::instance()->history();
        if (dialogTitle.isEmpty()) {
            QVERIFY(shown.isEmpty());
            QCOMPARE(Navigator::instance()->screens().size(), screensBefore.size() + 1);
            QCOMPARE(Navigator::instance()->currentScreen(), QString("CourseDetail"));
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].title, dialogTitle);
            QCOMPARE(shown[0].button, QString());
            // A refused tap must leave the whole stack as it was, not just its size.
            QCOMPARE(Navigator::instance()->screens(), screensBefore);
        }
    }

    void dialogTexts()
    {
        // One clear serves all three taps, so the history also shows that they are recorded in
        // order, oldest first.
        DialogHost::instance()->clearHistory();
        tapCourse(course(R"({"subscriptionStatus":"Blocked"})"));
        tapCourse(course(R"({"subscriptionStatus":"Unenrolled"})"));
        // This course has no status, so its dialog comes from the past end date alone.
        tapCourse(course(R"({"endDate":"2025-01-01T00:00:00Z"})"));
        const QList<DialogHost::Shown> shown = DialogHost::instance()->history();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(
            shown[0].text,
            QString("You have unpaid pending invoices for this course. Please clear your dues to access this course"));
        QCOMPARE(shown[1].text, QString("You have been unenrolled from the course. Please contact your admin"));
        QCOMPARE(shown[2].text, QString("The course has ended , you can no longer view its content"));
    }

    // The route argument is the course as JSON text, readable back into the same record.
    void openPassesTheCourse()
    {
        QVariant argument;
        // The lambda writes to a local by reference, so the connection is cut before the method
        // ends. The signal has to be delivered during the tap itself for the argument to be filled
        // by then.
        QMetaObject::Connection c =
            connect(Navigator::instance(), &Navigator::pushRequested, this,
                    [&](const QUrl &, const QVariantMap &properties) { argument = properties.value("argument"); });
        // The space and the slash in the id would show up as damage if the value were passed on as
        // part of a path without escaping.
        tapCourse(
            course(R"({"productVariantID":"pv 1/2","productVariantTitle":"Algebra","expiresAt":"2025-07-01T00:00:00Z",)"
                   R"("product":{"productTitle":"Maths"}})"));
        disconnect(c);
        const ProductVariantModel back = argument.value<ProductVariantModel>();
        // This check comes first for a reason: a failed conversion gives a default record, and the
        // test then stops here before the members below are dereferenced.
        QCOMPARE(back.productVariantID, std::optional<QString>("pv 1/2"));
        QCOMPARE(back.product->productTitle, std::optional<QString>("Maths"));
        // The model's time counts microseconds and QDateTime counts milliseconds, hence the
        // factor: 1751328000000 ms becomes 1751328000000000.
        QCOMPARE(back.expiresAt->toMicrosSinceEpoch(),
                 QDateTime(QDate(2025, 7, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() * 1000);
    }

    // The card's expiry line: the label by state, the date from the value's own fields.
    void expiryLine_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("date");
        // The two values sit at the edges of one UTC day. In Los Angeles 00:30 UTC is still 16:30
        // on 4 March, and in Tokyo 23:30 UTC is already 08:30 on 6 March, so converting to local
        // time would print a wrong day in one of the rows.
        const QByteArray early = R"({"expiresAt":"2025-03-05T00:30:00Z"})";
        const QByteArray late = R"({"expiresAt":"2025-03-05T23:30:00Z"})";
        for (const QByteArray &zone :
             {QByteArray("America/Los_Angeles"), QByteArray("Asia/Tokyo"), QByteArray("UTC")}) {
            QTest::addRow("early UTC value, %s", zone.constData()) << zone << early << "Expired At: "
                                                                   << "05/Mar/2025";
            QTest::addRow("late UTC value, %s", zone.constData()) << zone << late << "Expired At: "
                                                                  << "05/Mar/2025";
        }
        // A value with a date and no time must parse too. It lies after the fixed time, so the
        // label changes to the future form.
        QTest::newRow("future") << QByteArray("Asia/Tokyo") << QByteArray(R"({"expiresAt":"2025-12-25"})")
                                << "Expires At: "
                                << "25/Dec/2025";
        // The earlier of the two dates is shown: 1 September comes before 1 October.
        QTest::newRow("end date earlier than expiry")
            << QByteArray("UTC")
            << QByteArray(R"({"endDate":"2025-09-01T00:00:00Z","expiresAt":"2025-10-01T00:00:00Z"})") << "Expires At: "
            << "01/Sep/2025";
        // With neither date, both the label and the date are empty.
        QTest::newRow("no dates") << QByteArray("UTC") << QByteArray("{}") << ""
                                  << "";
    }
    void expiryLine()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, json);
        QFETCH(QString, label);
        QFETCH(QString, date);
        // The checks run inside a callback, so a failing QCOMPARE returns from the lambda only;
        // the failure is still recorded for the row.
        inZone(zone, [&] {
            QCOMPARE(formatExpiryDate(course(json.constData()).getExpiryDate()), date);
            // The card reads the same values from its list row.
            const QVariantMap row = cardRow(json);
            QCOMPARE(row.value("expiryDate").toString(), date);
            QCOMPARE(row.value("expiryLabel").toString(), label);
        });
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
LMS_QUICK_TEST_MAIN(TestMyCoursesCard)
#include "tst_my_courses_card.moc"
