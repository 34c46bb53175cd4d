#include "utils/json.h"
#include <QtTest>
#include <string_view>

// The Json object type keeps members in the order they were first written.
class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void memberOrder_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("eraseKey");
        QTest::addColumn<QString>("expected");
        QTest::newRow("parsed order kept") << R"({"z":1,"a":{"y":[1,{"c":3,"b":2}],"x":null},"m":"s"})" << ""
                                           << R"({"z":1,"a":{"y":[1,{"c":3,"b":2}],"x":null},"m":"s"})";
        QTest::newRow("duplicate key keeps first place, last value")
            << R"({"a":1,"b":2,"a":3})" << "" << R"({"a":3,"b":2})";
        QTest::newRow("erase from the middle") << R"({"a":1,"b":2,"c":3,"d":4})" << "b" << R"({"a":1,"c":3,"d":4})";
        QTest::newRow("erase a missing key") << R"({"a":1})" << "q" << R"({"a":1})";
        // Enough members to grow the member vector many times over, each holding a subtree.
        QString wide = "{";
        for (int i = 40; i > 0; --i)
            wide += QString(R"("k%1":{"n":[%1,"%1"]},)").arg(i);
        wide.chop(1);
        wide += "}";
        QTest::newRow("many members with subtrees") << wide << "" << wide;
    }
    void memberOrder()
    {
        QFETCH(QString, input);
        QFETCH(QString, eraseKey);
        QFETCH(QString, expected);
        Json json = Json::parse(input.toStdString());
        if (!eraseKey.isEmpty())
            json.erase(eraseKey.toStdString());
        QCOMPARE(QString::fromStdString(json.dump()), expected);
    }

    void lookupAndEdit()
    {
        Json json = {{"b", 1}, {"a", 2}};
        QCOMPARE(json.contains("a"), true);
        QCOMPARE(json.contains(std::string_view("b")), true);
        QCOMPARE(json.contains("c"), false);
        QCOMPARE(json.at("a").get<int>(), 2);
        QVERIFY_THROWS_EXCEPTION(Json::out_of_range, json.at("c"));
        json["c"] = 3;
        json["b"] = 4;
        json.erase(json.find("a"));
        json.update(Json{{"d", 5}, {"b", 6}});
        QCOMPARE(QString::fromStdString(json.dump()), QString(R"({"b":6,"c":3,"d":5})"));
        const Json copy = json;
        QCOMPARE(copy, json);
        QCOMPARE(copy["c"].get<int>(), 3);
    }
};

QTEST_MAIN(TestJson)
#include "tst_json.moc"
