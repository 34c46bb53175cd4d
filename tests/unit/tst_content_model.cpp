/*
 * Pins down how content records are converted from and to JSON. ContentModel::fromJson treats a
 * missing member and a null one alike but throws on a member of the wrong type, and
 * mapDirectoryDatatoContentList applies the same reading to each child of a directory. The last
 * test goes the other way: it fixes the key order and date format of toJson, then feeds the result
 * back through fromJson to show that the written form can be read.
 */
#include "models/content_model.h"
#include <QtTest>

// Reading and writing content records, and the children of a directory.
class TestContentModel : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryMember()
    {
        const Json json = Json::parse(R"({
            "id": "42", "title": "Intro", "type": "RecordedVideos", "viewBy": "all",
            "isContentAvailableForDemo": true, "externalService": {"name": "zoom"},
            "availableFrom": "2025-03-04T10:00:00Z", "availableTo": "2025-03-05",
            "sequence": 3, "data": {"url": "x"}, "extraProperties": [1, 2]})");
        const ContentModel c = ContentModel::fromJson(json);
        QCOMPARE(c.id, QString("42"));
        QCOMPARE(c.title, QString("Intro"));
        // The type is written in mixed case, but kind() returns it in lower case, so callers can
        // compare against lower-case names.
        QCOMPARE(c.kind(), QString("recordedvideos"));
        QCOMPARE(c.viewBy, QString("all"));
        QCOMPARE(c.isContentAvailableForDemo, true);
        QCOMPARE(c.externalService, Json::parse(R"({"name":"zoom"})"));
        // The trailing Z has to survive as UTC, not just as the right moment, because it decides
        // how the date is written out again.
        QVERIFY(c.availableFrom && c.availableFrom->isUtc());
        QCOMPARE(c.availableFrom->value, QDateTime(QDate(2025, 3, 4), QTime(10, 0), Qt::UTC));
        // A date without a time means midnight in local time, not in UTC.
        QCOMPARE(c.availableTo->value, QDateTime(QDate(2025, 3, 5), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(c.sequence, 3);
        QCOMPARE(c.data, Json::parse(R"({"url":"x"})"));
        QCOMPARE(c.extraProperties, Json::parse("[1,2]"));
    }

    void missingAndNullMembersAreAbsent()
    {
        // Title and availableFrom are null while the other members are missing. Both forms have to
        // end up as empty values, and kind() has to cope with a record that has no type.
        const ContentModel c = ContentModel::fromJson(Json::parse(R"({"title": null, "availableFrom": null})"));
        QVERIFY(!c.id && !c.title && !c.type && !c.isContentAvailableForDemo && !c.sequence);
        QVERIFY(!c.availableFrom && !c.availableTo);
        QVERIFY(c.data.is_null() && c.externalService.is_null() && c.extraProperties.is_null());
        QCOMPARE(c.kind(), QString());
    }

    // Each row breaks one thing only. A bad member makes the whole record fail; it isn't skipped
    // or converted, so "3" is not taken as 3 and 1.5 is not cut to 1.
    void wrongTypeMakesRecordUnreadable_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("sequence as text") << QByteArray(R"({"sequence": "3"})");
        QTest::newRow("sequence as fraction") << QByteArray(R"({"sequence": 1.5})");
        QTest::newRow("id as number") << QByteArray(R"({"id": 42})");
        QTest::newRow("demo flag as text") << QByteArray(R"({"isContentAvailableForDemo": "true"})");
        QTest::newRow("date that does not parse") << QByteArray(R"({"availableFrom": "soon"})");
        QTest::newRow("date as number") << QByteArray(R"({"availableTo": 20250304})");
        QTest::newRow("not an object") << QByteArray(R"(["id"])");
    }
    void wrongTypeMakesRecordUnreadable()
    {
        QFETCH(QByteArray, json);
        // Every row is valid JSON, so the exception comes from fromJson and not from the parser.
        // Catching std::exception leaves the exact type open.
        QVERIFY_THROWS_EXCEPTION(std::exception, ContentModel::fromJson(Json::parse(json.toStdString())));
    }

    void kindIgnoresLetterCase()
    {
        const ContentModel c = ContentModel::fromJson(Json::parse(R"({"type": "LiveClass"})"));
        QCOMPARE(c.kind(), QString("liveclass"));
    }

    // Data without usable children gives an empty list, even when the data is itself an array.
    // Only a children member that is present, not null and malformed is an error, which
    // unreadableChildrenFail covers.
    void directoryChildren_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("children in order")
            << QByteArray(R"({"children": [{"title": "b"}, {"title": "a"}]})") << QStringList{"b", "a"};
        QTest::newRow("empty children") << QByteArray(R"({"children": []})") << QStringList{};
        QTest::newRow("no children key") << QByteArray(R"({"other": 1})") << QStringList{};
        QTest::newRow("null children") << QByteArray(R"({"children": null})") << QStringList{};
        QTest::newRow("data absent") << QByteArray("null") << QStringList{};
        QTest::newRow("data not an object") << QByteArray(R"([{"title": "a"}])") << QStringList{};
    }
    void directoryChildren()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, titles);
        QStringList got;
        // A child without a title adds an empty string, so it still counts in the comparison.
        for (const ContentModel &c : mapDirectoryDatatoContentList(Json::parse(data.toStdString())))
            got << c.title.value_or(QString());
        QCOMPARE(got, titles);
    }

    void unreadableChildrenFail_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("children not an array") << QByteArray(R"({"children": {"title": "a"}})");
        QTest::newRow("child not an object") << QByteArray(R"({"children": ["a"]})");
        // One unreadable child fails the whole list, so callers don't get a partial directory.
        QTest::newRow("child unreadable") << QByteArray(R"({"children": [{"sequence": "1"}]})");
    }
    void unreadableChildrenFail()
    {
        QFETCH(QByteArray, data);
        QVERIFY_THROWS_EXCEPTION(std::exception, mapDirectoryDatatoContentList(Json::parse(data.toStdString())));
    }

    void writesKeysInOrder()
    {
        // The input order differs from the expected output order, so the order must come from
        // toJson. Data is null and is the one key left out; other empty members, such as title and
        // extraProperties, are still written.
        ContentModel c = ContentModel::fromJson(
            Json::parse(R"({"sequence": 2, "id": "7", "availableFrom": "2025-03-04T10:00:00.250Z", "data": null})"));
        Json json = c.toJson();
        std::vector<std::string> keys;
        // The expected order isn't alphabetical, so this comparison also relies on Json iterating
        // its keys in insertion order.
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.push_back(it.key());
        const std::vector<std::string> expected{"id",
                                                "title",
                                                "type",
                                                "viewBy",
                                                "isContentAvailableForDemo",
                                                "externalService",
                                                "availableFrom",
                                                "availableTo",
                                                "sequence",
                                                "extraProperties"};
        QCOMPARE(keys, expected);
        // The T becomes a space, while the milliseconds and the Z are kept.
        QCOMPARE(json["availableFrom"], "2025-03-04 10:00:00.250Z");
        QCOMPARE(json["sequence"], 2);

        c.data = Json::parse(R"({"children": []})");
        json = c.toJson();
        // Once data has a value it is written at index 9, between sequence at 8 and
        // extraProperties, rather than appended at the end.
        QCOMPARE(std::next(json.begin(), 9).key(), std::string("data"));
        // The form with a space must be readable by fromJson and give the same moment, including
        // the 250 milliseconds.
        QCOMPARE(ContentModel::fromJson(json).availableFrom, c.availableFrom);
    }
};

// These tests use neither files nor a display, so a core application is enough.
QTEST_GUILESS_MAIN(TestContentModel)
#include "tst_content_model.moc"
