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
        QTest::newRow("parsed order kept") << R"({"z":1,"a":{"y":[1,{"c":3,"b":2}],"x":null},"m":"s"})"
                                           << ""
                                           << R"({"z":1,"a":{"y":[1,{"c":3,"b":2}],"x":null},"m":"s"})";
        QTest::newRow("duplicate key keeps first place, last value") << R"({"a":1,"b":2,"a":3})"
                                                                     << ""
                                                                     << R"({"a":3,"b":2})";
        QTest::newRow("erase from the middle") << R"({"a":1,"b":2,"c":3,"d":4})"
                                               << "b"
                                               << R"({"a":1,"c":3,"d":4})";
        QTest::newRow("erase a missing key") << R"({"a":1})"
                                             << "q"
                                             << R"({"a":1})";
        // Enough members to grow the member vector many times over, each holding a subtree.
        QString wide = "{";
        for (int i = 40; i > 0; --i)
            wide += QString(R"("k%1":{"n":[%1,"%1"]},)").arg(i);
        wide.chop(1);
        wide += "}";
        QTest::newRow("many members with subtrees") << wide << "" << wide;
        QString wideDuplicate = wide;
        wideDuplicate.replace(R"("k40":{"n":[40,"40"]})", R"("k40":1)");
        wideDuplicate.chop(1);
        wideDuplicate += R"(,"k40":2})";
        QString wideDuplicateKept = wide;
        wideDuplicateKept.replace(R"("k40":{"n":[40,"40"]})", R"("k40":2)");
        QTest::newRow("duplicate key among many members") << wideDuplicate << "" << wideDuplicateKept;
        QString wideErased = wide;
        wideErased.replace(R"("k20":{"n":[20,"20"]},)", "");
        QTest::newRow("erase from a wide object") << wide << "k20" << wideErased;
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

    // Objects past a few members are searched through an index: every path that adds or
    // removes members must keep it right, copies included.
    void wideObjectLookups()
    {
        Json json = Json::object();
        for (int i = 0; i < 200; ++i)
            json["k" + std::to_string(i)] = i;
        json.erase("k7");
        json.erase(json.find("k150"));
        json["k7"] = -7;
        json.update(Json{{"k300", 300}, {"k3", -3}});
        const Json copy = json;
        Json moved = Json(copy);
        for (const Json *j : std::initializer_list<const Json *>{&json, &copy, &moved}) {
            QCOMPARE(j->size(), size_t(200));
            QVERIFY(!j->contains("k150"));
            QCOMPARE(j->at("k7").get<int>(), -7);
            QCOMPARE(j->at("k3").get<int>(), -3);
            QCOMPARE(j->at("k300").get<int>(), 300);
            QCOMPARE(j->at("k199").get<int>(), 199);
            QCOMPARE(j->begin().key(), "k0");
            QCOMPARE(std::prev(j->end()).key(), "k300");
        }
        json.clear();
        QVERIFY(!json.contains("k1"));
        json["k1"] = 1;
        QCOMPARE(json.size(), size_t(1));
    }

    void nestingLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("256 levels") << QByteArray(256, '[') + QByteArray(256, ']') << true;
        QTest::newRow("257 levels") << QByteArray(257, '[') + QByteArray(257, ']') << false;
        QTest::newRow("60,000 levels, unclosed") << QByteArray(60000, '[') << false;
        QTest::newRow("objects count too")
            << QByteArray(300, ' ').replace(' ', "{\"a\":") + "1" + QByteArray(300, '}') << false;
        QTest::newRow("brackets inside strings do not count") << "[\"" + QByteArray(1000, '[') + "\"]" << true;
        QTest::newRow("escaped quote keeps the string open") << "[\"\\\"" + QByteArray(1000, '{') + "\"]" << true;
    }
    void nestingLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        const std::string_view view(text.constData(), size_t(text.size()));
        if (accepted)
            QCOMPARE(parseJson(view), Json::parse(view));
        else
            QVERIFY_THROWS_EXCEPTION(Json::parse_error, parseJson(view));
    }

    // Within a scope, the short texts read repeat as one shared copy; long texts and texts read
    // outside any scope are copies of their own.
    void sharedTexts()
    {
        const Json a = Json::parse(R"({"status":"Active","title":"A title longer than forty characters, say"})");
        const Json b = Json::parse(R"({"status":"Active","title":"A title longer than forty characters, say"})");
        {
            SharedTexts shared;
            SharedTexts nested;
            QCOMPARE(optString(a, "status")->constData(), optString(b, "status")->constData());
            QVERIFY(optString(a, "title")->constData() != optString(b, "title")->constData());
        }
        QVERIFY(optString(a, "status")->constData() != optString(b, "status")->constData());
        QCOMPARE(*optString(b, "status"), QString("Active"));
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
