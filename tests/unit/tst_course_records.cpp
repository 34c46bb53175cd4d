/*
 * Checks how course records are read from JSON, judged against a clock and written back. Most
 * tests are table-driven: a slot ending in _data fills named columns, and the slot of the same
 * name without the suffix runs once per row and fetches them. The date tests call the Dates
 * functions directly, while the others go through ProductVariantModel::fromJson on small literals
 * or on one full sample course. Tests that depend on the current time fix the shared Clock, and
 * cleanup resets it before the next row runs.
 */
#include "models/product_variant_model.h"
#include "models/user_model.h"
#include "utils/clock.h"
#include "utils/dates.h"
// moc stumbles over raw JSON literals inside the test macros; it needs none of them.
#ifndef Q_MOC_RUN
#include <QtTest>
#endif

// Course records: the ISO 8601 reader and writer, JSON reading and writing, derived tests.
class TestCourseRecords : public QObject
{
    Q_OBJECT

    static QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
    {
        // Text without a zone is read as local time, so expected values built here follow the
        // machine's zone just as the parsed ones do.
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
    }
    static QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
    {
        // The time spec matters as well as the instant: parsesIsoForms compares both, so a local
        // value naming the same moment would fail.
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
    }
    // Builds a new object on each call, so a test can overwrite members without touching another
    // test's data. It mixes date forms on purpose: date only, UTC with microseconds, and a local
    // time with a space. productVariantItems is included although toJson leaves it out, which the
    // writing tests rely on.
    static Json fullCourse()
    {
        return Json::parse(
            "{ "
            "\"productVariantID\": \"pv-1\", \"productVariantTitle\": \"Algebra\", \"properties\": {\"trainers\": "
            "[\"u1\"]}, "
            "\"isFeaturedProductVariant\": true, \"rating\": \"4.5\", \"productVariantStatus\": \"Published\", "
            "\"pricingStatus\": \"Paid\", \"shortDescription\": \"s\", \"longDescription\": \"l\", "
            "\"productVariantThumbnailType\": \"image\", \"productVariantThumbnailPath\": \"https://cdn/x.png\", "
            "\"startDate\": \"2024-01-01\", \"endDate\": \"2024-12-31T18:30:00.123456Z\", \"productVariantIsVisible\": "
            "false, "
            "\"subscriptionStatus\": \"Enrolled\", \"enrollmentType\": \"Manual\", "
            "\"accessDates\": [{\"startDate\": \"2024-01-01\", \"endDate\": null}], "
            "\"productVariantItems\": [{\"id\": \"12\", \"type\": \"folder\", \"title\": \"Videos\", \"status\": "
            "\"Active\", "
            "\"availableFrom\": \"2024-01-01 08:00:00\", \"availableTo\": null, "
            "\"isContentAvailableForDemo\": false, \"properties\": null}], "
            "\"expiresAt\": \"2025-01-01 10:00:00.000\", "
            "\"product\": {\"productID\": \"p-1\", \"productTitle\": \"Maths\", \"isFeaturedProduct\": null, "
            "\"productThumbnailType\": \"image\", \"productThumbnailPath\": \"https://cdn/p.png\"}} ");
    }

private slots:
    // QtTest calls this after every test function and every data row, also after a failed one, so
    // a fixed time cannot leak into the next.
    void cleanup() { Clock::reset(); }

    void parsesIsoForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: the text must not parse
        // QDateTime stops at milliseconds, so the three digits below them are kept apart, from 0
        // to 999: .123456 is 123 ms with micro 456.
        QTest::addColumn<int>("micro");
        QTest::newRow("date only is local midnight") << "2024-02-01" << local(2024, 2, 1) << 0;
        QTest::newRow("T, no zone is local") << "2024-02-01T10:20:30" << local(2024, 2, 1, 10, 20, 30) << 0;
        QTest::newRow("space, no seconds") << "2024-02-01 10:20" << local(2024, 2, 1, 10, 20) << 0;
        // Digits count by place, so .5 is 500 ms and not 5 ms.
        QTest::newRow("one fraction digit") << "2024-02-01 10:20:30.5" << local(2024, 2, 1, 10, 20, 30, 500) << 0;
        QTest::newRow("microseconds, Z") << "2024-02-01T10:20:30.123456Z" << utc(2024, 2, 1, 10, 20, 30, 123) << 456;
        // The seventh digit is cut, not rounded: .1234569 gives micro 456, not 457. The lower-case
        // z is accepted as UTC.
        QTest::newRow("beyond microseconds dropped")
            << "2024-02-01T10:20:30.1234569z" << utc(2024, 2, 1, 10, 20, 30, 123) << 456;
        // 01:20:30 less 5 h 30 min is 19:50:30 on the day before, so the conversion also has to
        // step back over the month's end to 31 January.
        QTest::newRow("+HH:MM offset held in UTC") << "2024-02-01T01:20:30+05:30" << utc(2024, 1, 31, 19, 50, 30) << 0;
        // A negative offset is added to reach UTC: 10:20:30.1 plus two hours is 12:20:30.1.
        QTest::newRow("-HHMM offset") << "2024-02-01T10:20:30.1-0200" << utc(2024, 2, 1, 12, 20, 30, 100) << 0;
        QTest::newRow("+HH offset") << "2024-02-01 10:00:00+01" << utc(2024, 2, 1, 9) << 0;
        QTest::newRow("empty") << "" << QDateTime() << 0;
        QTest::newRow("words") << "next week" << QDateTime() << 0;
        QTest::newRow("month 13") << "2024-13-01" << QDateTime() << 0;
        // The right shape is not enough, since the day must exist in that month.
        QTest::newRow("30 February") << "2024-02-30" << QDateTime() << 0;
        QTest::newRow("hour 25") << "2024-02-01T25:00:00" << QDateTime() << 0;
        QTest::newRow("one-digit offset") << "2024-02-01T10:20:30+5" << QDateTime() << 0;
        QTest::newRow("fraction without digits") << "2024-02-01T10:20:30.Z" << QDateTime() << 0;
        QTest::newRow("trailing text") << "2024-02-01T10:20:30Z!" << QDateTime() << 0;
        // A zone is accepted after a time of day, not directly after a date.
        QTest::newRow("zone on a bare date") << "2024-02-01Z" << QDateTime() << 0;
        // The lowest edge that still parses: 01:00 less one hour is exactly midnight UTC on the
        // first day of year 1.
        QTest::newRow("offset reaching year 1") << "0001-01-01T01:00+01:00" << utc(1, 1, 1) << 0;
        // One hour lower than the row above. The written date is in range, but in UTC it is 23:00
        // on the last day before year 1, so the range has to be checked after the offset is
        // applied.
        QTest::newRow("offset before year 1") << "  0001-01-01t00:00:00+01 " << QDateTime() << 0;
        // The same check at the upper end: 23:30 plus one hour is 00:30 on 1 January 10000.
        QTest::newRow("offset past year 9999") << "9999-12-31T23:30:00-01:00" << QDateTime() << 0;
    }
    void parsesIsoForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QFETCH(int, micro);
        const std::optional<DateTime> parsed = Dates::parse(text);
        // An invalid expected value stands for a refusal, so one comparison covers both kinds of
        // row, and the rest applies to accepted texts.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (!parsed)
            return;
        QCOMPARE(parsed->value, expected);
        // QDateTime equality compares instants across time specs, so the line above would pass for
        // a local value where UTC is expected.
        QCOMPARE(parsed->value.timeSpec(), expected.timeSpec());
        QCOMPARE(parsed->micro, micro);
    }

    void writesTextThatReadsBack_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<int>("micro");
        QTest::addColumn<QString>("text");
        // A local value is written without a zone, and a zero micro leaves three fraction digits
        // instead of six.
        QTest::newRow("local, no micro") << local(2024, 2, 1) << 0 << "2024-02-01 00:00:00.000";
        QTest::newRow("UTC, micro") << utc(2024, 12, 31, 18, 30, 0, 123) << 456 << "2024-12-31 18:30:00.123456Z";
        // Both parts are padded to three digits: 4 ms and micro 7 become .004007. Unpadded, they
        // would read back as .47.
        QTest::newRow("UTC, micro 7") << utc(2024, 2, 1, 1, 2, 3, 4) << 7 << "2024-02-01 01:02:03.004007Z";
        // The year is padded to four digits.
        QTest::newRow("early year") << utc(987, 6, 5) << 0 << "0987-06-05 00:00:00.000Z";
    }
    // Checks both directions: the value must give exactly this text, and the text must give the
    // value back with the same micro and zone.
    void writesTextThatReadsBack()
    {
        QFETCH(QDateTime, value);
        QFETCH(int, micro);
        QFETCH(QString, text);
        const DateTime original(value, micro);
        QCOMPARE(Dates::toText(original), text);
        const std::optional<DateTime> back = Dates::parse(text);
        QVERIFY(back);
        QVERIFY(*back == original);
        // The zone is checked on its own because it decides whether the next writing ends in Z.
        QCOMPARE(back->isUtc(), original.isUtc());
    }

    // The rows show how the answers depend on each other. The expiry is the earlier of endDate and
    // expiresAt, and an expired course no longer counts as enrolled. Visibility needs a status
    // other than draft and a start that has passed, whereas ended looks at endDate alone.
    void derivedTests_data()
    {
        // Now is 15 June 2024, noon local time.
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("expiry"); // text form, "" for none
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enrolled");
        QTest::addColumn<bool>("unenrolled");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("ended");
        // 1 February lies before the fixed 15 June, so the course is expired and ended, and
        // "Enrolled" no longer makes it enrolled. It stays visible, because expiry plays no part
        // there.
        QTest::newRow("date-only endDate passed")
            << R"({"endDate":"2024-02-01","productVariantStatus":"Published","subscriptionStatus":"Enrolled"})"
            << "2024-02-01 00:00:00.000" << true << true << true << false << false << false << true;
        // 02:00 at +02:00 is midnight UTC, so both members name the same instant. The status
        // matches in lower case too.
        QTest::newRow("equal dates: expiresAt")
            << R"({"endDate":"2024-07-01T00:00:00Z","expiresAt":"2024-07-01T02:00:00+02:00","subscriptionStatus":"allowed"})"
            << "2024-07-01 00:00:00.000Z" << false << true << false << true << false << false << false;
        // expiresAt has passed while endDate is still ahead: the course is expired but not ended.
        QTest::newRow("endDate later: expiresAt")
            << R"({"endDate":"2024-09-01","expiresAt":"2024-06-01T00:00:00Z","subscriptionStatus":"ENROLLED"})"
            << "2024-06-01 00:00:00.000Z" << true << true << false << false << false << false << false;
        QTest::newRow("endDate earlier: endDate")
            << R"({"endDate":"2024-05-01","expiresAt":"2024-09-01T00:00:00Z","subscriptionStatus":"Enrolled"})"
            << "2024-05-01 00:00:00.000" << true << true << false << false << false << false << true;
        QTest::newRow("expiresAt alone plays no part in ended")
            << R"({"expiresAt":"2024-01-01T00:00:00Z","subscriptionStatus":"Enrolled"})"
            << "2024-01-01 00:00:00.000Z" << true << true << false << false << false << false << false;
        // A status that merely begins with "draft" does not hide the course. The whole word has to
        // match.
        QTest::newRow("no dates: never expired")
            << R"({"productVariantStatus":"draft-ish","subscriptionStatus":"Allowed"})"
            << "" << false << true << true << true << false << false << false;
        QTest::newRow("DRAFT in capitals: not visible")
            << R"({"productVariantStatus":"DRAFT","subscriptionStatus":"UnEnrolled"})"
            << "" << false << true << false << false << true << false << false;
        QTest::newRow("no status: not visible") << R"({"subscriptionStatus":"BLOCKED"})"
                                                << "" << false << true << false << false << false << true << false;
        // An unreadable startDate counts as started, unlike an unreadable endDate, which makes
        // fromJson throw (see unreadableRecords).
        QTest::newRow("startDate not a date: started")
            << R"({"startDate":"soon","productVariantStatus":"Published"})"
            << "" << false << true << true << false << false << false << false;
        // One second after the fixed time. A published course that has not started is not visible
        // either.
        QTest::newRow("startDate ahead: not started")
            << R"({"startDate":"2024-06-15T12:00:01","productVariantStatus":"Published"})"
            << "" << false << false << false << false << false << false << false;
        // The start must lie strictly before now, so the exact instant still counts as not
        // started.
        QTest::newRow("startDate equal to now: not started")
            << R"({"startDate":"2024-06-15 12:00:00","productVariantStatus":"Published"})"
            << "" << false << false << false << false << false << false << false;
    }
    void derivedTests()
    {
        QFETCH(QString, course);
        QFETCH(QString, expiry);
        // The rows are written against this instant, so it must be set before the model is asked
        // anything.
        Clock::setFixed(local(2024, 6, 15, 12));
        const ProductVariantModel m = ProductVariantModel::fromJson(Json::parse(toStd(course)));
        const std::optional<DateTime> date = m.getExpiryDate();
        // A course without an expiry date is compared as an empty text, matching the "" in the
        // table.
        QCOMPARE(date ? Dates::toText(*date) : QString(""), expiry);
        // QTEST compares with the named column of the current row, so no QFETCH is needed for the
        // flags.
        QTEST(m.isProductVariantExpired(), "expired");
        QTEST(m.isProductVariantStarted(), "started");
        QTEST(m.isVisible(), "visible");
        QTEST(m.isCourseEnrolled(), "enrolled");
        QTEST(m.isProductUnenrolled(), "unenrolled");
        QTEST(m.isProductBlocked(), "blocked");
        QTEST(m.isProductEnded(), "ended");
    }

    // Pins the boundary for both expired and ended: at the expiry instant they are still false,
    // and one millisecond later they are true.
    void expiryIsStrictlyAfter()
    {
        // The model is read once and asked under several clock settings, so the answers must be
        // worked out at each call and not stored when reading.
        const ProductVariantModel m = ProductVariantModel::fromJson(Json::parse(R"({"endDate":"2024-02-01"})"));
        Clock::setFixed(local(2024, 2, 1));
        QVERIFY(!m.isProductVariantExpired());
        QVERIFY(!m.isProductEnded());
        Clock::setFixed(local(2024, 2, 1, 0, 0, 0, 1));
        QVERIFY(m.isProductVariantExpired());
        QVERIFY(m.isProductEnded());
        // The same instant in UTC compares equal to the local value.
        Clock::setFixed(local(2024, 2, 1).toUTC());
        QVERIFY(!m.isProductVariantExpired());
    }

    // fromJson can change its argument: a product given as JSON text is decoded and the object put
    // back under the same key. Callers must not count on their Json staying as it was.
    void productTextIsDecodedInPlace()
    {
        Json asObject = fullCourse();
        Json asText = fullCourse();
        // dump() gives a string, so the member now holds JSON text inside JSON.
        asText["product"] = asObject["product"].dump();
        const ProductVariantModel fromText = ProductVariantModel::fromJson(asText);
        QVERIFY(asText["product"].is_object()); // the caller's map now holds the object
        QCOMPARE(asText["product"], asObject["product"]);
        QCOMPARE(fromText.toJson(), ProductVariantModel::fromJson(asObject).toJson());
        // Guards against a false pass, since two models that both lost the product would also be
        // written alike.
        QCOMPARE(fromText.product->productTitle, QString("Maths"));
    }

    // Each value is itself JSON text, parsed before it replaces one member of a full course. Hence
    // the inner quotes: "\"someday\"" is a JSON string, while "4.5" is a number.
    void unreadableRecords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The rating is a text in the record, so even a sensible number is refused.
        QTest::newRow("rating as number") << "rating"
                                          << "4.5";
        QTest::newRow("endDate not a date") << "endDate"
                                            << "\"someday\"";
        QTest::newRow("endDate as number") << "endDate"
                                           << "20240201";
        QTest::newRow("expiresAt not a date") << "expiresAt"
                                              << "\"2024-02-30\"";
        QTest::newRow("flag as text") << "isFeaturedProductVariant"
                                      << "\"true\"";
        QTest::newRow("accessDates not a list") << "accessDates"
                                                << "{}";
        QTest::newRow("accessDates element not an object") << "accessDates"
                                                           << "[\"x\"]";
        QTest::newRow("item date not a date") << "productVariantItems"
                                              << R"([{"availableFrom": 12}])";
        // The outer value is a valid JSON string. Its content is what fails to parse.
        QTest::newRow("product text not JSON") << "product"
                                               << "\"{oops\"";
        // The content parses here, but to a list where an object is needed.
        QTest::newRow("product text holds a list") << "product"
                                                   << "\"[1]\"";
        QTest::newRow("product as number") << "product"
                                           << "7";
    }
    void unreadableRecords()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        Json course = fullCourse();
        course[toStd(key)] = Json::parse(toStd(value));
        QVERIFY_THROWS_EXCEPTION(std::exception, ProductVariantModel::fromJson(course));
        // One bad course makes the whole user record unreadable.
        Json user = {{"id", "u1"}, {"productVariants", Json::array({fullCourse(), course})}};
        // The readable course stands first, so the throw also shows that a user with just the good
        // courses is not returned.
        QVERIFY_THROWS_EXCEPTION(std::exception, UserModel::fromJson(user));
    }

    // The order of keys is part of the result, so they are collected by iteration and compared as
    // a list. The source has productVariantItems, which must be missing from the output.
    void writesKeysInOrderWithoutItems()
    {
        Json source = fullCourse();
        const Json written = ProductVariantModel::fromJson(source).toJson();
        std::vector<std::string> keys;
        for (auto it = written.begin(); it != written.end(); ++it)
            keys.push_back(it.key());
        const std::vector<std::string> expected{"productVariantID",
                                                "productVariantTitle",
                                                "properties",
                                                "isFeaturedProductVariant",
                                                "rating",
                                                "productVariantStatus",
                                                "pricingStatus",
                                                "shortDescription",
                                                "longDescription",
                                                "productVariantThumbnailType",
                                                "productVariantThumbnailPath",
                                                "startDate",
                                                "endDate",
                                                "productVariantIsVisible",
                                                "subscriptionStatus",
                                                "enrollmentType",
                                                "accessDates",
                                                "expiresAt",
                                                "product"};
        QCOMPARE(keys, expected);
        // Dates read into DateTime are written in the one text form, with a space for the T,
        // whatever form they came in.
        QCOMPARE(written["endDate"], Json("2024-12-31 18:30:00.123456Z"));
        QCOMPARE(written["expiresAt"], Json("2025-01-01 10:00:00.000"));
        // Comparing the dumped text checks the nested key order too, and that a null member is
        // written as null and not dropped.
        QCOMPARE(written["product"].dump(),
                 std::string("{\"productID\":\"p-1\",\"productTitle\":\"Maths\",\"isFeaturedProduct\":null,"
                             "\"productThumbnailType\":\"image\",\"productThumbnailPath\":\"https://cdn/p.png\"}"));
        // The dates in accessDates come back exactly as given, not widened to the form with a
        // time.
        QCOMPARE(written["accessDates"].dump(), std::string(R"([{"startDate":"2024-01-01","endDate":null}])"));
    }

    void absentMembersAndLists()
    {
        const Json empty = ProductVariantModel::fromJson(Json::object()).toJson();
        // The full course writes 19 keys. Less accessDates and product, 17 remain, all present
        // with null values.
        QCOMPARE(empty.size(), size_t(17)); // no accessDates, no product
        QVERIFY(!empty.contains("accessDates"));
        QVERIFY(!empty.contains("product"));
        for (const auto &[key, value] : empty.items())
            QVERIFY2(value.is_null(), key.c_str());

        // An empty list and a missing one are kept apart: [] is read as a list without elements
        // and written as [] again, while null is read as no list.
        const ProductVariantModel withEmptyList =
            ProductVariantModel::fromJson(Json::parse(R"({"accessDates":[],"productVariantItems":null})"));
        QVERIFY(withEmptyList.accessDates && withEmptyList.accessDates->isEmpty());
        QVERIFY(!withEmptyList.productVariantItems);
        QCOMPARE(withEmptyList.toJson()["accessDates"], Json::array());
    }

    // Reads, writes, and reads again through real text. After the first pass only the items are
    // gone, so a second writing must equal the first.
    void roundTripKeepsAllButItems()
    {
        const ProductVariantModel original = ProductVariantModel::fromJson(fullCourse());
        QCOMPARE(original.productVariantItems->size(), 1);
        QCOMPARE(original.productVariantItems->first().availableFrom->value, local(2024, 1, 1, 8));
        const Json written = original.toJson();
        const ProductVariantModel back = ProductVariantModel::fromJson(Json::parse(written.dump()));
        QVERIFY(!back.productVariantItems);
        QVERIFY(*back.endDate == *original.endDate);
        QCOMPARE(back.endDate->micro, 456);
        QVERIFY(*back.expiresAt == *original.expiresAt);
        // The source text had no zone, so the value must still be local after the round trip.
        QCOMPARE(back.expiresAt->isUtc(), false);
        QCOMPARE(back.properties, original.properties);
        QCOMPARE(back.toJson(), written);
    }
};

// Runs with QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCourseRecords)
#include "tst_course_records.moc"
