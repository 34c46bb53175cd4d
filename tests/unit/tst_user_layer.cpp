/*
 * Exercises the user record's JSON conversion, the static service calls and the state object
 * against scripted HTTP replies. Each network test starts its own FakeBackend, points a TestEnv at
 * the backend's base URL, stores a session through signIn, and registers replies before awaiting
 * the call. It then checks three sides: what the call returned or threw, what the backend
 * received, and what the preferences hold. Because backend and environment are rebuilt for every
 * data row, the first recorded request belongs to the row under test.
 */
#include "exceptions/connection_failed_exception.h"
#include "exceptions/generic_message_exception.h"
#include "fake_backend.h"
#include "services/file.service.h"
#include "services/user.service.h"
#include "store/statuses.h"
#include "store/user.module.h"
#include "test_support.h"
#include <QTemporaryDir>
// moc stumbles over raw JSON literals inside the test macros; it needs none of them.
#ifndef Q_MOC_RUN
#include <QtTest>
#endif

// Lets a whole Reply travel through QVariant, which the addColumn<Reply> and QFETCH(Reply, ...)
// uses below depend on. It has to stay at global scope, ahead of those uses.
Q_DECLARE_METATYPE(FakeBackend::Reply)

// The user record, UserService and FileService against a loopback backend, and UserState.
class TestUserLayer : public QObject
{
    Q_OBJECT
    using Reply = FakeBackend::Reply;

    // Needs a live TestEnv, since both values go through its preferences. The writes are awaited
    // so that the token is stored before the first request; it comes back out as the header
    // "Bearer tok-1". The default firstName "Old" makes an overwritten stored record easy to tell
    // from an untouched one.
    static void signIn(TestEnv &env, const QByteArray &user = R"({"id":"u1","firstName":"Old"})")
    {
        awaitTask(env.preferences()->setString("token", "tok-1"));
        awaitTask(env.preferences()->setString("auth_user", user));
    }

private slots:
    void mobileComesFromPhoneFirst_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("mobile"); // "<absent>" for none
        // A null phone must count the same as a missing one and fall through to mobile, giving
        // "+911". Plain literals are fine in these rows because QTest turns a streamed char
        // pointer into a QString, the type of both columns.
        QTest::newRow("phone null, mobile set") << R"({"phone":null,"mobile":"+911"})"
                                                << "+911";
        QTest::newRow("phone missing") << R"({"mobile":"+912"})"
                                       << "+912";
        QTest::newRow("both: phone wins") << R"({"phone":"+913","mobile":"+914"})"
                                          << "+913";
        QTest::newRow("neither") << R"({"id":"x"})"
                                 << "<absent>";
    }
    void mobileComesFromPhoneFirst()
    {
        QFETCH(QString, json);
        QFETCH(QString, mobile);
        const UserModel u = UserModel::fromJson(Json::parse(toStd(json)));
        // The marker replaces an empty optional, so one string column can describe both a number
        // and no number.
        QCOMPARE(u.mobile.value_or("<absent>"), mobile);
        // phone is accepted on input only. The number is written back under mobile, so a reread
        // record finds it there.
        QVERIFY(!u.toJson().contains("phone"));
    }

    void writesTwelveKeys()
    {
        UserModel u;
        u.id = "u1";
        u.profilePicture = "https://cdn/p.png";
        const Json written = u.toJson();
        // Comparing the dumped text fixes key order as well as content, and shows that unset
        // fields are written as null instead of being left out.
        QCOMPARE(written.dump(),
                 std::string("{\"id\":\"u1\",\"username\":null,\"firstName\":null,\"lastName\":null,\"email\":null,"
                             "\"mobile\":null,\"role\":null,\"status\":null,\"city\":null,\"countryCode\":null,"
                             "\"profilePicture\":\"https://cdn/p.png\",\"extraProperties\":null}"));
    }

    void coursesDoNotSurviveTheStoredCopy()
    {
        const UserModel u =
            UserModel::fromJson(Json::parse(R"({"id":"u1","productVariants":[{"productVariantID":"a"}]})"));
        // The list is read from incoming JSON but toJson leaves it out, so a record reloaded from
        // its written form has no list at all, even though this one held one entry.
        QCOMPARE(u.productVariants->size(), 1);
        const Json written = u.toJson();
        QVERIFY(!written.contains("productVariants"));
        QVERIFY(!UserModel::fromJson(written).productVariants);
        // A value of the wrong type raises an exception; it isn't treated as absent the way a
        // missing key is.
        QVERIFY_THROWS_EXCEPTION(std::exception, UserModel::fromJson(Json::parse(R"({"firstName":5})")));
    }

    void getCurrentUserDetail()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        signIn(env);
        backend.on("GET", "/user/me", FakeBackend::payload(R"({"id":"u1","phone":"+91","role":"Student"})"));
        const auto user = awaitTask(UserService::getCurrentUserDetail());
        QVERIFY(user);
        QCOMPARE(user->mobile, QString("+91"));
        // value(0) yields a default request when nothing arrived, so the comparisons below fail
        // cleanly instead of reading out of range.
        const auto request = backend.requestsTo("/user/me").value(0);
        QCOMPARE(request.method, QString("GET"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-1"));

        // Registering the same route again replaces its reply for the next call. The three replies
        // from here on separate the outcomes: an error body with status 400 throws, the same body
        // with status 200 gives an empty result, and a dropped connection throws its own exception
        // type.
        backend.on("GET", "/user/me", FakeBackend::error(400, "7", "No user"));
        QVERIFY_THROWS_EXCEPTION(GenericMessageException, awaitTask(UserService::getCurrentUserDetail()));
        backend.on("GET", "/user/me", FakeBackend::error(200, "7", "No user"));
        QVERIFY(!awaitTask(UserService::getCurrentUserDetail()));
        Reply dropped;
        dropped.dropConnection = true;
        backend.on("GET", "/user/me", dropped);
        QVERIFY_THROWS_EXCEPTION(ConnectionFailedException, awaitTask(UserService::getCurrentUserDetail()));
    }

    void getUserByIdEncodesTheIdAndSwallowsFailures()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        signIn(env);
        // The route is registered in decoded form, while the raw path checked below must be
        // escaped: "/" becomes %2F and "?" becomes %3F. Unescaped, the id would split into two
        // path segments and a query string.
        backend.on("GET", "/user/a/b?c", FakeBackend::payload(R"({"id":"a/b?c","firstName":"Tess"})"));
        const auto user = awaitTask(UserService::getUserByID("a/b?c"));
        QVERIFY(user);
        QCOMPARE(user->firstName, QString("Tess"));
        QCOMPARE(backend.requests().value(0).rawPath, QByteArray("/user/a%2Fb%3Fc"));

        // Unlike getCurrentUserDetail, which throws on its 400 reply, this lookup turns an HTTP
        // error into an empty result.
        backend.on("GET", "/user/u9", FakeBackend::error(404, "404", "gone"));
        QVERIFY(!awaitTask(UserService::getUserByID("u9")));
    }

    void updateUserDetailRefillsTheRecord()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        signIn(env);
        backend.on("PUT", "/user/profile", FakeBackend::payload(R"({"id":"u1","city":"Pune"})"));
        UserModel user;
        user.id = "u1";
        user.firstName = "Ann";
        const auto saved = awaitTask(UserService::updateUserDetail(user));
        QVERIFY(saved);
        const auto request = backend.requestsTo("/user/profile").value(0);
        QCOMPARE(request.method, QString("PUT"));
        // The expected body is the full record, so fields the caller left unset are sent as null,
        // for example city. Both sides are compared as parsed JSON.
        const Json sent = UserModel{.id = "u1", .firstName = "Ann"}.toJson();
        QCOMPARE(Json::parse(request.body.toStdString()), sent);
        // The result is built from the reply and not merged with the argument: city appears
        // although it was never sent, while the "Ann" that was sent is gone.
        QCOMPARE(saved->city, QString("Pune"));
        QVERIFY(!saved->firstName); // missing from the payload: absent
    }

    void forms()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        signIn(env);
        backend.on("POST", "/Form", FakeBackend::payload(R"([{"formId":1},{"formId":2}])"));
        const auto forms = awaitTask(UserService::getForm());
        QVERIFY(forms);
        QCOMPARE(forms->size(), size_t(2));
        const auto request = backend.requestsTo("/Form").value(0);
        // The form is selected through the query string, so the POST carries an empty body.
        QCOMPARE(request.query.queryItemValue("Entity"), QString("user"));
        QCOMPARE(request.query.queryItemValue("Event"), QString("login"));
        QVERIFY(request.body.isEmpty());
        backend.on("POST", "/Form", FakeBackend::error(500, "1", "down"));
        QVERIFY(!awaitTask(UserService::getForm()));

        // The reply is written out in full because submitForm returns the top-level status text,
        // not anything from inside payload.
        backend.on("POST", "/Form/Submission", FakeBackend::Reply{.body = R"({"payload":{},"status":"Success"})"});
        // The data is itself JSON text containing escaped quotes, which puts a second level of
        // escaping on the wire. Parsing the request once must give back exactly this string,
        // proving it was sent as a string and not as a nested object.
        const QString data = "{\"school\":\"Hill \\\"Top\\\"\"}";
        QCOMPARE(awaitTask(UserService::submitForm("7", data)), std::optional<QString>("Success"));
        const Json sent = Json::parse(backend.requestsTo("/Form/Submission").value(0).body.toStdString());
        QCOMPARE(toQ(sent["formID"].get<std::string>()), QString("7"));
        QCOMPARE(toQ(sent["data"].get<std::string>()), data);
        // The status is the same as before, but without a payload key the result is empty. An
        // empty payload object was enough above.
        backend.on("POST", "/Form/Submission", FakeBackend::Reply{.body = R"({"status":"Success"})"});
        QVERIFY(!awaitTask(UserService::submitForm("7", data)));
        // A refused submission reaches the caller as an exception, whereas getForm hides its
        // server error behind an empty result.
        backend.on("POST", "/Form/Submission", FakeBackend::error(400, "3", "Bad form"));
        QVERIFY_THROWS_EXCEPTION(GenericMessageException, awaitTask(UserService::submitForm("7", data)));
    }

    void uploadSendsMultipart_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("url"); // "<absent>" for none
        QTest::addColumn<bool>("throws");
        // The explicit QByteArray is required: a bare literal would be streamed as a QString and
        // not match the column type.
        QTest::newRow("201 with payload")
            << 201 << QByteArray("{\"payload\":\"https://cdn/me.png\"}") << "https://cdn/me.png" << false;
        QTest::newRow("201 without payload") << 201 << QByteArray(R"({"id":1})") << "<absent>" << false;
        // Only the exception matters in this row; the throwing branch never looks at the url
        // column.
        QTest::newRow("200 is not an accepted upload") << 200 << QByteArray(R"({"payload":"x"})") << "" << true;
    }
    void uploadSendsMultipart()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, url);
        QFETCH(bool, throws);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        signIn(env);
        // The directory is deleted along with its contents when this object goes out of scope, so
        // it has to outlive the awaited upload.
        QTemporaryDir dir;
        QFile file(dir.filePath("me.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PNGDATA");
        // Closing flushes the buffered bytes to disk; the upload is given only the path and would
        // otherwise risk reading an empty file.
        file.close();
        backend.on("POST", "/file/upload", Reply{.status = status, .body = body});
        if (throws) {
            QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(FileService::upload(file.fileName())));
        } else {
            QCOMPARE(awaitTask(FileService::upload(file.fileName())).value_or("<absent>"), url);
        }
        // These checks also run for the row that throws, since the complete form has been sent by
        // the time the status is judged.
        const QByteArray sent = backend.requestsTo("/file/upload").value(0).body;
        // The blank line ends the headers of a part, so matching across it ties the value to its
        // field name instead of finding the word somewhere in the body.
        QVERIFY(sent.contains("name=\"Type\"\r\n\r\nImage"));
        QVERIFY(sent.contains("name=\"Entity\"\r\n\r\nUser"));
        QVERIFY(sent.contains("filename=\"me.png\""));
        QVERIFY(sent.contains("PNGDATA"));
    }

    void updateUserProfileStoresTheReadBack()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        signIn(env);
        backend.on("PUT", "/user/profile", FakeBackend::payload(R"({"id":"u1"})"));
        backend.on("GET", "/user/me", FakeBackend::payload(R"({"id":"u1","firstName":"New","productVariants":[]})"));
        UserState state;
        QStringList trail;
        // Connected before the call so that the first transition is caught. The status is read
        // during each signal, so it must be set before changed is emitted, and an extra emission
        // would lengthen the trail and fail the comparison.
        connect(&state, &BaseState::changed, [&] { trail << state.status(); });
        const auto saved = awaitTask(state.updateUserProfile(UserModel{.id = "u1", .firstName = "New"}));
        QVERIFY(saved);
        QCOMPARE(trail, QStringList({Status::Uploading, Status::Fetched}));
        // The stored text is the returned record serialised again, not the raw reply, so
        // productVariants is dropped and unset fields appear as null.
        QCOMPARE(env.preferences()->getString("auth_user"), QString::fromStdString(saved->toJson().dump()));
    }

    void updateUserProfileFailures_data()
    {
        QTest::addColumn<Reply>("putReply");
        QTest::addColumn<Reply>("meReply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("throwsMessage");
        QTest::addColumn<bool>("storedKept");
        Reply dropped;
        dropped.dropConnection = true;
        const Reply ok = FakeBackend::payload(R"({"id":"u1"})");
        QTest::newRow("server message passed on")
            << FakeBackend::error(400, "5", "Name too long") << ok << QString(Status::Failed) << true << true;
        QTest::newRow("connection failure swallowed") << dropped << ok << QString(Status::Failed) << false << true;
        // The save succeeds, but the read-back is an error body with status 200, which yields no
        // user. The call then returns empty and the status still ends as Fetched.
        QTest::newRow("read-back without record keeps the copy")
            << ok << FakeBackend::error(200, "9", "later") << QString(Status::Fetched) << false << true;
    }
    void updateUserProfileFailures()
    {
        QFETCH(Reply, putReply);
        QFETCH(Reply, meReply);
        QFETCH(bool, throwsMessage);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // This text is compared character for character at the end. Even rewriting the same record
        // would be noticed, because toJson would add the unset keys as null.
        signIn(env, R"({"id":"u1","firstName":"Old"})");
        backend.on("PUT", "/user/profile", putReply);
        backend.on("GET", "/user/me", meReply);
        UserState state;
        if (throwsMessage) {
            // Caught by hand because the message text has to be checked too, not just the
            // exception type.
            try {
                awaitTask(state.updateUserProfile(UserModel{.id = "u1"}));
                QFAIL("the server message was not passed on");
            } catch (const GenericMessageException &e) {
                QCOMPARE(e.message, QString("Name too long"));
            }
        } else {
            QVERIFY(!awaitTask(state.updateUserProfile(UserModel{.id = "u1"})));
        }
        // QTEST reads the expected value from the current row's status column itself, which is why
        // that column isn't fetched above.
        QTEST(state.status(), "status");
        QCOMPARE(env.preferences()->getString("auth_user"), QString(R"({"id":"u1","firstName":"Old"})"));
    }

    void uploadProfilePicture_data()
    {
        QTest::addColumn<bool>("pickFile");
        QTest::addColumn<Reply>("uploadReply");
        QTest::addColumn<QString>("result"); // "<absent>" for none
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sentPicture"); // what the PUT carried; "<no PUT>" when none was sent
        QTest::newRow("saved") << true << Reply{.status = 201, .body = "{\"payload\":\"https://cdn/new.png\"}"}
                               << "https://cdn/new.png" << QString(Status::Fetched) << "https://cdn/new.png";
        // An accepted upload without a URL still goes on to the PUT, with a null picture, and ends
        // as Fetched. The result is an empty optional here, while the two failing rows below
        // return an optional holding an empty string.
        QTest::newRow("no payload: absent, picture null")
            << true << Reply{.status = 201, .body = "{}"} << "<absent>" << QString(Status::Fetched) << "null";
        QTest::newRow("picker cancelled") << false << Reply{} << "" << QString(Status::Failed) << "<no PUT>";
        QTest::newRow("upload refused") << true << Reply{.status = 500, .body = "{}"} << "" << QString(Status::Failed)
                                        << "<no PUT>";
    }
    void uploadProfilePicture()
    {
        QFETCH(bool, pickFile);
        QFETCH(Reply, uploadReply);
        QFETCH(QString, result);
        QFETCH(QString, sentPicture);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        signIn(env);
        QTemporaryDir dir;
        QFile file(dir.filePath("pic.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("JPG");
        file.close();
        backend.on("POST", "/file/upload", uploadReply);
        backend.on("PUT", "/user/profile", FakeBackend::payload(R"({"id":"u1"})"));
        backend.on("GET", "/user/me", FakeBackend::payload(R"({"id":"u1"})"));
        UserState state;
        // An empty optional path plays the part of a cancelled picker. The user passed in has a
        // firstName so that the body check can show it isn't forwarded.
        const auto url =
            awaitTask(state.uploadProfilePicture(pickFile ? std::optional<QString>(file.fileName()) : std::nullopt,
                                                 UserModel{.id = "u1", .firstName = "Ann"}));
        QCOMPARE(url.value_or("<absent>"), result);
        QTEST(state.status(), "status");
        const auto puts = backend.requestsTo("/user/profile");
        // Rows that fail before the save end here, as there is no body to parse.
        if (sentPicture == u"<no PUT>") {
            QVERIFY(puts.isEmpty());
            return;
        }
        // Lookups on a const Json need the key to exist, which holds as long as the record is sent
        // with its unset fields written as null.
        const Json body = Json::parse(puts.value(0).body.toStdString());
        QCOMPARE(body["id"], Json("u1"));
        QCOMPARE(body["firstName"], Json()); // only id and picture are sent
        QCOMPARE(QString::fromStdString(body["profilePicture"].is_null() ? "null"
                                                                         : body["profilePicture"].get<std::string>()),
                 sentPicture);
    }
};

// Provides an event loop without needing a display, which the awaited network calls rely on. The
// moc output is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestUserLayer)
#include "tst_user_layer.moc"
