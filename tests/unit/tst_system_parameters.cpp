/*
 * Checks how a system parameters payload is parsed, and how the store state fetches it once and
 * then answers from a text kept in the preferences. Parsing is strict and throws, while fetching
 * through the state swallows those failures and yields empty parameters. Each fetch test owns its
 * backend and environment, and counts the requests received to tell a cached answer from a fetched
 * one.
 */
#include "fake_backend.h"
#include "models/system_parameters_model.h"
#include "store/system_parameters.module.h"
#include "test_support.h"
// moc stumbles over raw JSON literals inside the test macros; it needs none of them.
#ifndef Q_MOC_RUN
#include <QtTest>
#endif

// Needed for the reply column of neverFails_data; must stay at global scope.
Q_DECLARE_METATYPE(FakeBackend::Reply)

// Reading the system parameters and their cache in the preference store.
class TestSystemParameters : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("primaryColor"); // "" when there is no theme
        // The theme is JSON text inside JSON, hence the doubled escaping: the outer parse yields a
        // string, which has to be parsed again to reach PrimaryColor. Null is accepted for the
        // address and the logo path, and the unknown key X is ignored.
        QTest::newRow("theme, nulls and unknown keys") << "{\"Theme\":\"{\\\"PrimaryColor\\\":\\\"#112233\\\"}\","
                                                          "\"PrivacyPolicyUrl\":null,\"LogoPath\":null,\"X\":[1]}"
                                                       << true << "#112233";
        // The text "null" means there is no theme, unlike a real JSON null, which is refused
        // further down.
        QTest::newRow("JSON-text null") << R"({"Theme":"null","Banners":"null","TenantInfo":"null"})" << true << "";
        // Only the type is strict here: the text "soon" is tolerated although it is no number,
        // while null and the number 5 throw.
        QTest::newRow("reset minutes not a number") << R"({"NextDeviceResetAfterMin":"soon"})" << true << "";
        QTest::newRow("empty") << "{}" << true << "";
        // One bad member spoils the whole payload, even beside a theme that reads well.
        QTest::newRow("Banners not JSON") << R"({"Banners":"<b>","Theme":"{}"})" << false << "";
        QTest::newRow("Banners a list") << R"({"Banners":"[1]"})" << false << "";
        QTest::newRow("Theme JSON null value") << R"({"Theme":null})" << false << "";
        QTest::newRow("reset minutes null") << R"({"NextDeviceResetAfterMin":null})" << false << "";
        QTest::newRow("reset minutes a number") << R"({"NextDeviceResetAfterMin":5})" << false << "";
        QTest::newRow("TenantInfo an object") << R"({"TenantInfo":{}})" << false << "";
        QTest::newRow("LogoPath a number") << R"({"LogoPath":1})" << false << "";
        QTest::newRow("AndroidAppVersion a number") << R"({"AndroidAppVersion":2})" << false << "";
    }
    void parse()
    {
        QFETCH(QString, payload);
        QFETCH(bool, readable);
        QFETCH(QString, primaryColor);
        // The outer text is valid JSON in each row and is parsed first, so the exception expected
        // below comes from SystemParameters::parse.
        const Json json = Json::parse(toStd(payload));
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(std::exception, SystemParameters::parse(json));
            return;
        }
        const SystemParameters p = SystemParameters::parse(json);
        // A missing theme and a theme without a PrimaryColor both end up as the empty text.
        QCOMPARE(p.theme ? toQ(p.theme->value("PrimaryColor", "")) : QString(""), primaryColor);
        QVERIFY(!p.privacyPolicyUrl);
    }

    void fetchesOnceThenAnswersFromTheCache()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/systemparameters",
                   FakeBackend::payload("{\"Theme\":\"{\\\"PrimaryColor\\\":\\\"#112233\\\"}\",\"PrivacyPolicyUrl\":"
                                        "\"https://x/p\",\"AndroidAppVersion\":\"2.0.0\",\"Z\":1}"));
        SystemParameterState state;
        const SystemParameters first = awaitTask(state.fetchSystemParameters());
        QCOMPARE(first.privacyPolicyUrl, QString("https://x/p"));
        QCOMPARE(first.androidAppVersion, QString("2.0.0"));
        QVERIFY(!first.iosAppVersion);
        // The payload is cached as received, key order and unknown keys included.
        QCOMPARE(env.preferences()->getString("system_params"),
                 QString("{\"Theme\":\"{\\\"PrimaryColor\\\":\\\"#112233\\\"}\",\"PrivacyPolicyUrl\":\"https://x/"
                         "p\",\"AndroidAppVersion\":\"2.0.0\",\"Z\":1}"));
        QVERIFY(backend.requests().value(0).header("authorization").isEmpty());

        // Asked of the same state with the text now in the preferences; the request count staying
        // at 1 proves that the server was not involved.
        const SystemParameters second = awaitTask(state.fetchSystemParameters());
        QCOMPARE(second.privacyPolicyUrl, QString("https://x/p"));
        QCOMPARE(backend.requests().size(), 1);

        // Removing the cached text is enough to make the next fetch go to the server again, which
        // brings the count to 2.
        awaitTask(state.resetSystemParameters());
        QVERIFY(!env.preferences()->containsKey("system_params"));
        awaitTask(state.fetchSystemParameters());
        QCOMPARE(backend.requests().size(), 2);
    }

    void neverFails_data()
    {
        QTest::addColumn<QString>("cached"); // "" = nothing cached
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<bool>("cachedAfter");
        FakeBackend::Reply dropped;
        dropped.dropConnection = true;
        // The reply is a well-formed envelope, but its content cannot be parsed. It must not be
        // stored, or later fetches would keep answering from an unreadable text.
        QTest::newRow("wrong form: nothing cached") << "" << FakeBackend::payload(R"({"Banners":"not json"})") << false;
        QTest::newRow("error envelope") << "" << FakeBackend::error(500, "1", "down") << false;
        QTest::newRow("200 error envelope") << "" << FakeBackend::error(200, "1", "down") << false;
        QTest::newRow("connection failure") << "" << dropped << false;
        // The server would answer properly here, yet it is not asked: an unreadable cached text
        // stays in place and gives empty parameters.
        QTest::newRow("cached text not JSON") << "{oops" << FakeBackend::payload("{}") << true;
        QTest::newRow("cached text a list") << "[]" << FakeBackend::payload("{}") << true;
    }
    void neverFails()
    {
        QFETCH(QString, cached);
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(bool, cachedAfter);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // Written before the fetch, since the state consults the preferences first. Rows without a
        // cached text leave the key out altogether.
        if (!cached.isEmpty())
            awaitTask(env.preferences()->setString("system_params", cached));
        backend.on("GET", "/systemparameters", reply);
        SystemParameterState state;
        // Awaited without a catch, so an exception escaping from the fetch fails the row.
        const SystemParameters p = awaitTask(state.fetchSystemParameters());
        QVERIFY(!p.theme && !p.privacyPolicyUrl && !p.androidAppVersion && !p.supportTicketsMenuLabel);
        QCOMPARE(env.preferences()->containsKey("system_params"), cachedAfter);
        QCOMPARE(backend.requests().isEmpty(), !cached.isEmpty()); // a cached text is never refetched
    }
};

// The preferences, the fake server and the awaited tasks need an event loop but no windows.
QTEST_GUILESS_MAIN(TestSystemParameters)
#include "tst_system_parameters.moc"
