#include "debug_log.h"
#include "exceptions/connection_failed_exception.h"
#include "exceptions/generic_message_exception.h"
#include "fake_backend.h"
#include "services/content.service.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include "utils/Logger.h"
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The API client against a real HTTP server on loopback.
class TestApiHelper : public QObject
{
    Q_OBJECT
    using Reply = FakeBackend::Reply;

    static Reply tokenRejected()
    {
        Reply r = FakeBackend::error(401, "401", "invalid token");
        r.headers.append(qMakePair(QByteArray("www-authenticate"), QByteArray("Bearer error=\"invalid_token\"")));
        return r;
    }
    static QCoro::Task<std::optional<Json>> call(const QString &path, ApiCallOptions options = {})
    {
        return APIHelper::makeAPICall(APIHelper::url(path), options);
    }

private slots:
    void defaultHeadersPerPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("platformHeader");
        QTest::addColumn<QString>("appKeyHeader");
        QTest::addColumn<QString>("appKey");
        QTest::newRow("android") << "android"
                                 << "ANDROID"
                                 << "android_appkey"
                                 << "0123456789abcdef0123456789abcdef";
        QTest::newRow("ios") << "ios"
                             << "IOS"
                             << "ios_appkey"
                             << "ios-key";
        QTest::newRow("macos") << "macos"
                               << "DESKTOP_WEB"
                               << "flutter_macos_appkey"
                               << "macos-key";
        QTest::newRow("windows") << "windows"
                                 << "DESKTOP_WEB"
                                 << "flutter_windows_appkey"
                                 << "windows-key";
        QTest::newRow("linux sends no app key") << "linux"
                                                << "DESKTOP_WEB"
                                                << ""
                                                << "";
    }
    void defaultHeadersPerPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(QString, platformHeader);
        QFETCH(QString, appKeyHeader);
        QFETCH(QString, appKey);
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), platform);
        backend.on("POST", "/echo", FakeBackend::payload("{\"ok\":true}"));
        const auto result = awaitTask(call("/echo", {.method = "POST", .body = "{\"a\":1}"}));
        QVERIFY(result);
        QCOMPARE((*result)["payload"]["ok"], true);
        const auto request = backend.requests().constFirst();
        QCOMPARE(request.header("AuthToken"), QByteArray("sysToken9"));
        QCOMPARE(request.header("Platform"), platformHeader.toUtf8());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray("{\"a\":1}"));
        for (const char *key : {"android_appkey", "ios_appkey", "flutter_macos_appkey", "flutter_windows_appkey"})
            QCOMPARE(request.header(key), key == appKeyHeader ? appKey.toUtf8() : QByteArray());
        if (platform == "android" || platform == "ios")
            QVERIFY(request.header("User-Agent").contains(platform == "ios" ? "(iOS " : "(Android "));
    }

    void replyMapping_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expectedCode"); // "" = no exception
        QTest::addColumn<QString>("expectedMessage");
        QTest::newRow("200 with error is returned") << 200 << QByteArray(R"({"error":{"errorCode":5}})") << ""
                                                    << "";
        QTest::newRow("400 numeric code and args")
            << 400 << QByteArray(R"({"error":{"errorCode":149,"message":"Verify","args":{"email":"a@b.c"}}})") << "149"
            << "Verify";
        QTest::newRow("500 text code, null message")
            << 500 << QByteArray(R"({"error":{"errorCode":"X1","message":null}})") << "X1"
            << "";
        QTest::newRow("404 without error is a result") << 404 << QByteArray(R"({"payload":[]})") << ""
                                                       << "";
    }
    void replyMapping()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expectedCode);
        QFETCH(QString, expectedMessage);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        Reply reply;
        reply.status = status;
        reply.body = body;
        backend.on("GET", "/x", reply);
        try {
            const auto result = awaitTask(call("/x"));
            QVERIFY2(expectedCode.isEmpty(), "expected an exception");
            QCOMPARE(*result, Json::parse(body.toStdString()));
        } catch (const GenericMessageException &e) {
            QCOMPARE(e.errorCode, expectedCode);
            QCOMPARE(e.message, expectedMessage);
            if (expectedCode == "149")
                QCOMPARE(e.args["email"], "a@b.c");
            else
                QVERIFY(e.args.is_object() && e.args.empty());
        }
    }

    void failures()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        Reply notJson;
        notJson.status = 500;
        notJson.body = "<html>oops</html>";
        backend.on("GET", "/html", notJson);
        QVERIFY_THROWS_EXCEPTION(Json::parse_error, awaitTask(call("/html")));

        Reply dropped;
        dropped.dropConnection = true;
        backend.on("GET", "/drop", dropped);
        QVERIFY_THROWS_EXCEPTION(ConnectionFailedException, awaitTask(call("/drop")));

        Reply slow = FakeBackend::payload("{}");
        slow.delayMs = 5000; // beyond the 3 s transfer timeout of the test configuration
        backend.on("GET", "/slow", slow);
        QVERIFY_THROWS_EXCEPTION(ConnectionFailedException, awaitTask(call("/slow")));

        AppConfig config = AppConfig::current();
        config.apiBaseUrl = "http://127.0.0.1:1"; // nothing listens there
        AppConfig::setCurrent(config);
        QVERIFY_THROWS_EXCEPTION(ConnectionFailedException, awaitTask(call("/refused")));
    }

    // A backend that answers but never finishes, or breaks off, ends as a connection failure
    // within the request's limits; nothing is taken from a body that did not fully arrive.
    void brokenTransfers_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("one byte every 300 ms past the deadline") << "trickle";
        QTest::newRow("endless chunked body past the size limit") << "endless";
        QTest::newRow("announced length larger than the limit") << "announcedTooLarge";
        QTest::newRow("cut off after a valid JSON prefix, closed") << "cutClosed";
        QTest::newRow("stalls mid-body") << "cutSilent";
        QTest::newRow("redirect to another origin") << "crossOrigin";
    }
    void brokenTransfers()
    {
        QFETCH(QString, fault);
        FakeBackend backend;
        FakeBackend elsewhere;
        TestEnv env(backend.baseUrl());
        env.preferences()->setString("token", "secret-session");
        AppConfig config = AppConfig::current();
        config.requestTimeoutMs = 1000;
        config.requestDeadlineMs = 2000;
        config.maxReplyBytes = 1024 * 1024;
        AppConfig::setCurrent(config);

        Reply reply = FakeBackend::payload("1");
        if (fault == "trickle") {
            reply.body = "{\"payload\":\"" + QByteArray(40, 'x') + "\"}";
            reply.trickleMs = 300;
        } else if (fault == "endless") {
            reply.endlessChunks = true;
        } else if (fault == "announcedTooLarge") {
            reply.body = QByteArray(2 * 1024 * 1024, ' ');
        } else if (fault == "cutClosed" || fault == "cutSilent") {
            reply.body = "{\"payload\":1}" + QByteArray(1000, ' ');
            reply.truncateAt = fault == "cutClosed" ? 13 : 5;
            reply.closeAfterTruncate = fault == "cutClosed";
        } else if (fault == "crossOrigin") {
            reply = Reply{307, {}, {{"Location", elsewhere.baseUrl().toUtf8() + "/me"}}};
        }
        backend.on("GET", "/me", reply);
        elsewhere.on("GET", "/me", FakeBackend::payload("1"));

        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(ConnectionFailedException, awaitTask(call("/me", {.isAuthorizeApi = true})));
        QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void redirectWithinTheOriginIsFollowed()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.preferences()->setString("token", "session-1");
        backend.on("GET", "/old", Reply{307, {}, {{"Location", "/new"}}});
        backend.on("GET", "/new", FakeBackend::payload("\"moved\""));
        const auto result = awaitTask(call("/old", {.isAuthorizeApi = true}));
        QVERIFY(result);
        QCOMPARE((*result)["payload"], "moved");
        QCOMPARE(backend.requestsTo("/new").constFirst().header("Authorization"), QByteArray("Bearer session-1"));
    }

    // Replies deep enough to exhaust the stack when copied are refused as unreadable; very wide
    // objects are read in linear time.
    void deepAndWideReplies()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        Reply deep = FakeBackend::payload(QByteArray(60000, '[') + QByteArray(60000, ']'));
        backend.on("GET", "/deep", deep);
        QByteArray members;
        for (int i = 0; i < 100000; ++i)
            members += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        members.chop(1);
        backend.on("GET", "/wide", FakeBackend::payload("{" + members + "}"));
        for (bool onWorker : {false, true}) {
            ApiCallOptions options;
            options.readOnWorker = onWorker;
            QVERIFY_THROWS_EXCEPTION(Json::parse_error, awaitTask(call("/deep", options)));
            const auto wide = awaitTask(call("/wide", options));
            QCOMPARE((*wide)["payload"].size(), size_t(100000));
            QCOMPARE((*wide)["payload"]["k99999"], 99999);
            QCOMPARE((*wide)["payload"].begin().key(), "k0");
        }
    }

    // Replies are read by their charset whatever their size (long ones are read off the UI thread).
    void charsetDecoding_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray utf8 = "application/json; charset=utf-8";
        const QByteArray longText = QByteArray(100 * 1024, 'a');
        QTest::newRow("utf-8") << utf8 << QByteArray("Jos\xc3\xa9") << QByteArray("Jos\xc3\xa9");
        QTest::newRow("no charset reads Latin-1")
            << QByteArray("application/json") << QByteArray("Jos\xe9") << QByteArray("Jos\xc3\xa9");
        QTest::newRow("bytes that are not utf-8 are replaced")
            << utf8 << QByteArray("Jos\xe9") << QByteArray("Jos\xef\xbf\xbd");
        QTest::newRow("long utf-8") << utf8 << longText + "\xc3\xa9" << longText + "\xc3\xa9";
        QTest::newRow("long, not utf-8") << QByteArray("application/json;charset=UTF-8") << longText + "\xe9"
                                         << longText + "\xef\xbf\xbd";
    }
    void charsetDecoding()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        Reply reply = FakeBackend::payload("\"" + text + "\"");
        reply.headers = {{"Content-Type", contentType}};
        backend.on("GET", "/text", reply);
        for (bool onWorker : {false, true}) {
            ApiCallOptions options;
            options.readOnWorker = onWorker;
            QCOMPARE(QByteArray::fromStdString((*awaitTask(call("/text", options)))["payload"].get<std::string>()),
                     expected);
        }
    }

    void longReplyThatIsNotJson()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        Reply reply;
        reply.body = "<html>" + QByteArray(100 * 1024, ' ') + "</html>";
        backend.on("GET", "/html", reply);
        ApiCallOptions options;
        options.readOnWorker = true;
        QVERIFY_THROWS_EXCEPTION(Json::parse_error, awaitTask(call("/html", options)));
    }

    void unknownMethodSendsNothing_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("PATCH") << "PATCH";
        QTest::newRow("lower-case get") << "get";
    }
    void unknownMethodSendsNothing()
    {
        QFETCH(QString, method);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        QVERIFY(!awaitTask(call("/x", {.method = method})).has_value());
        QVERIFY(backend.requests().isEmpty());
    }

    void authorizationHeaderStays()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.preferences()->setString("token", "session-1");
        env.preferences()->setString("device_token", "device-1");
        backend.on("GET", "/a", FakeBackend::payload("{}"));
        awaitTask(call("/a", {.isAuthorizeApi = true}));
        awaitTask(call("/a"));
        awaitTask(call("/a", {.isLoginApi = true}));
        const auto requests = backend.requests();
        QCOMPARE(requests[0].header("Authorization"), QByteArray("Bearer session-1"));
        QCOMPARE(requests[1].header("Authorization"), QByteArray("Bearer session-1"));
        QCOMPARE(requests[1].header("DeviceToken"), QByteArray());
        QCOMPARE(requests[2].header("DeviceToken"), QByteArray("device-1"));
        // Package information arrives after the first request and is sent from then on.
        QCOMPARE(requests[2].header("PackageName"), QByteArray(LMS_PACKAGE_NAME));
        QCOMPARE(requests[2].header("Referer"), QByteArray("https://" LMS_PACKAGE_NAME));
        QCOMPARE(requests[2].header("Version"), QByteArray(LMS_VERSION));
        QCOMPARE(requests[2].header("BuildNumber"), QByteArray(LMS_BUILD_NUMBER));
    }

    void tokenRejection_data()
    {
        QTest::addColumn<QByteArray>("headerName");
        QTest::addColumn<QByteArray>("headerValue");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("invalid_token") << QByteArray("WWW-Authenticate") << QByteArray("x invalid_token") << true;
        QTest::newRow("starts with Bearer") << QByteArray("www-authenticate") << QByteArray("Bearer realm=x") << true;
        QTest::newRow("other challenge") << QByteArray("www-authenticate") << QByteArray("Basic realm=x") << false;
        QTest::newRow("tokenexpired, any value") << QByteArray("TokenExpired") << QByteArray("") << true;
        QTest::newRow("no header") << QByteArray("x-other") << QByteArray("Bearer") << false;
    }
    void tokenRejection()
    {
        QFETCH(QByteArray, headerName);
        QFETCH(QByteArray, headerValue);
        QFETCH(bool, invalid);
        ApiReply reply;
        reply.status = 401;
        reply.headers.insert(headerName.toLower(), headerValue);
        QCOMPARE(APIHelper::checkTokenInvalid(reply), invalid);
    }

    void rejectedWithoutAuthorizeFlagMapsError()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/me", tokenRejected());
        QVERIFY_THROWS_EXCEPTION(GenericMessageException, awaitTask(call("/me")));
        QVERIFY(backend.requestsTo("/token/regenerate").isEmpty());
    }

    void renewalRenewsAndRepeatsOnce()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.preferences()->setString("token", "old");
        backend.on("GET", "/me", [](const FakeBackend::Request &r) {
            return r.header("Authorization") == "Bearer new" ? FakeBackend::payload("{\"id\":\"u1\"}")
                                                             : tokenRejected();
        });
        backend.on("GET", "/token/regenerate", FakeBackend::payload("{\"token\":\"new\"}"));
        const auto result = awaitTask(call("/me", {.isAuthorizeApi = true}));
        QVERIFY(result);
        QCOMPARE((*result)["payload"]["id"], "u1");
        QCOMPARE(env.preferences()->getString("token"), QString("new"));
        const auto renewals = backend.requestsTo("/token/regenerate");
        QCOMPARE(renewals.size(), 1);
        QCOMPARE(renewals[0].header("OldUserAuthenticationToken"), QByteArray("old"));
        QCOMPARE(backend.requestsTo("/me").size(), 2);
    }

    void renewalRefusedRecordsTime()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.preferences()->setString("token", "old");
        backend.on("GET", "/me", tokenRejected());
        backend.on("GET", "/token/regenerate", FakeBackend::payload("{}"));
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(!awaitTask(call("/me", {.isAuthorizeApi = true})).has_value());
        QVERIFY(env.preferences()->getInt("last_token_time").value_or(0) >= before);
        QCOMPARE(env.preferences()->getString("token"), QString("old"));
        QCOMPARE(StoreRegistry::instance().authState()->status(), QString());
    }

    void renewalFailureSignsOut_data()
    {
        QTest::addColumn<bool>("dropConnection");
        QTest::newRow("renewal answered 401") << false;
        QTest::newRow("renewal connection broke") << true;
    }
    void renewalFailureSignsOut()
    {
        QFETCH(bool, dropConnection);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        PreferenceStore *prefs = env.preferences();
        prefs->setString("token", "old");
        prefs->setString("device_token", "dev");
        prefs->setString("auth_user", "{}");
        backend.on("GET", "/me", tokenRejected());
        Reply renewal = FakeBackend::error(401, "401", "expired");
        renewal.dropConnection = dropConnection;
        backend.on("GET", "/token/regenerate", renewal);
        QSignalSpy changed(StoreRegistry::instance().authState(), &BaseState::changed);
        QVERIFY(!awaitTask(call("/me", {.isAuthorizeApi = true})).has_value());
        QTRY_COMPARE(StoreRegistry::instance().authState()->status(), QString(Status::Failed));
        QVERIFY(changed.count() >= 1);
        QTRY_COMPARE(prefs->keys(), QStringList{"device_token"});
        QCOMPARE(prefs->getString("device_token"), QString("dev"));
    }

    void concurrentRejectionsShareOneRenewal()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.preferences()->setString("token", "old");
        backend.on("GET", "/me", [](const FakeBackend::Request &r) {
            return r.header("Authorization") == "Bearer new" ? FakeBackend::payload("1") : tokenRejected();
        });
        Reply renewed = FakeBackend::payload("{\"token\":\"new\"}");
        renewed.delayMs = 200;
        backend.on("GET", "/token/regenerate", renewed);
        auto both = []() -> QCoro::Task<int> {
            ApiCallOptions authorised;
            authorised.isAuthorizeApi = true;
            auto a = call("/me", authorised);
            auto b = call("/me", authorised);
            auto c = call("/me", authorised);
            int ok = 0;
            for (auto *t : {&a, &b, &c})
                ok += (co_await std::move(*t)).has_value();
            co_return ok;
        };
        QCOMPARE(awaitTask(both()), 3);
        QCOMPARE(backend.requestsTo("/token/regenerate").size(), 1);
    }

    void upload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasResult");
        QTest::newRow("201 is the result") << 201 << true;
        QTest::newRow("200 is absent") << 200 << false;
        QTest::newRow("401 is absent, no renewal") << 401 << false;
    }
    void upload()
    {
        QFETCH(int, status);
        QFETCH(bool, hasResult);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.preferences()->setString("token", "tok");
        QTemporaryDir dir;
        QFile file(dir.filePath("me.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PNGDATA");
        file.close();
        Reply reply = status == 401 ? tokenRejected() : FakeBackend::payload("{\"url\":\"x\"}", status);
        backend.on("POST", "/file/upload", reply);
        const auto result = awaitTask(
            APIHelper::makeFileUploadCall(APIHelper::url("/file/upload"), {{"type", "profile"}}, file.fileName()));
        QCOMPARE(result.has_value(), hasResult);
        const auto request = backend.requestsTo("/file/upload").constFirst();
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
        QVERIFY(request.body.contains("name=\"type\"\r\n\r\nprofile"));
        QVERIFY(request.body.contains("name=\"file\"; filename=\"me.png\""));
        QVERIFY(request.body.contains("application/octet-stream"));
        QVERIFY(request.body.contains("\r\n\r\nPNGDATA\r\n"));
        QVERIFY(backend.requestsTo("/token/regenerate").isEmpty());
    }

    void debugOutputMasksSecrets()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl(), "android");
        env.preferences()->setString("token", "secret-session");
        backend.on(
            "GET", "/login",
            FakeBackend::payload(R"({"token":"secret-session","deviceToken":"secret-device","user":{"id":"1"}})"));
        QStringList lines;
        static QStringList *sink = nullptr;
        sink = &lines;
        QLoggingCategory::setFilterRules("quillbrook.debug=true");
        auto previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { sink->append(m); });
        awaitTask(call("/login", {.isAuthorizeApi = true}));
        qInstallMessageHandler(previous);
        const QString all = lines.join('\n');
        QVERIFY(all.contains("RequestUrl") && all.contains("Headers") && all.contains("Response"));
        QVERIFY(all.contains("\"user\":{\"id\":\"1\"}"));
        for (const char *secret : {"secret-session", "secret-device", "sysToken9", "0123456789abcdef0123456789abcdef"})
            QVERIFY2(!all.contains(secret), secret);
    }

    // The credential headers go to the API base's origin only: a second server on another port
    // (another origin) gets the same request, body included, without them.
    void credentialHeadersOnlyToTheApiOrigin_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("API call") << "call";
        QTest::newRow("upload") << "upload";
        QTest::newRow("playback log") << "log";
    }
    void credentialHeadersOnlyToTheApiOrigin()
    {
        QFETCH(QString, kind);
        FakeBackend api;
        FakeBackend elsewhere;
        TestEnv env(api.baseUrl(), "android");
        env.preferences()->setString("token", "old-session");
        env.preferences()->setString("device_token", "device-1");
        // A sign-in call and a renewed session leave every credential header in the defaults.
        api.on("POST", "/user/login", FakeBackend::payload("{}"));
        api.on("GET", "/me", [](const FakeBackend::Request &r) {
            return r.header("Authorization") == "Bearer renewed" ? FakeBackend::payload("{}") : tokenRejected();
        });
        api.on("GET", "/token/regenerate", FakeBackend::payload("{\"token\":\"renewed\"}"));
        awaitTask(APIHelper::makeAPICall(APIHelper::url("/user/login"), ApiCallOptions::login("{}")));
        QVERIFY(awaitTask(call("/me", {.isAuthorizeApi = true})));

        QTemporaryDir dir;
        QFile file(dir.filePath("me.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PNGDATA");
        file.close();
        const Reply answer = FakeBackend::payload("true", kind == "upload" ? 201 : 200);
        api.on("POST", "/target", answer);
        elsewhere.on("POST", "/target", answer);
        auto send = [&](const QString &base) {
            const QString target = base + "/target";
            if (kind == "call")
                return awaitTask(APIHelper::makeAPICall(target, ApiCallOptions::post("{\"a\":1}"))).has_value();
            if (kind == "upload")
                return awaitTask(APIHelper::makeFileUploadCall(target, {{"type", "profile"}}, file.fileName()))
                    .has_value();
            return awaitTask(ContentService::logRecordedVideo(target, "pb-1", Json::array({Json::array({0, 5})}), 5));
        };
        QVERIFY(send(api.baseUrl()));
        QVERIFY(send(elsewhere.baseUrl()));

        const FakeBackend::Request toApi = api.requestsTo("/target").constFirst();
        const FakeBackend::Request toOther = elsewhere.requestsTo("/target").constFirst();
        for (const char *name :
             {"AuthToken", "Authorization", "android_appkey", "DeviceToken", "OldUserAuthenticationToken"}) {
            QVERIFY2(!toApi.header(name).isEmpty(), name);
            QVERIFY2(!toOther.headers.contains(QByteArray(name).toLower()), name);
        }
        QCOMPARE(toOther.header("Platform"), QByteArray("ANDROID"));
        if (kind == "upload")
            QVERIFY(toOther.body.contains("\r\n\r\nPNGDATA\r\n"));
        else
            QCOMPARE(toOther.body, toApi.body);
    }

    // Away from the API base's origin only https (or http on this machine) without user-info is
    // sent to, and a redirect from there is not followed to another origin: the log fails, and
    // the refused address is not written to the debug output.
    void unsafeAddressesAreNotSent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("http to another machine") << "remoteHttp";
        QTest::newRow("user-info") << "userInfo";
        QTest::newRow("not http") << "file";
        QTest::newRow("redirected to the API") << "redirect";
    }
    void unsafeAddressesAreNotSent()
    {
        QFETCH(QString, kind);
        FakeBackend api;
        FakeBackend elsewhere;
        TestEnv env(api.baseUrl());
        env.preferences()->setString("token", "secret-session");
        api.on("GET", "/me", FakeBackend::payload("{}"));
        awaitTask(call("/me", {.isAuthorizeApi = true}));
        elsewhere.on("POST", "/logs", FakeBackend::payload("true"));
        elsewhere.on("POST", "/moved", Reply{307, {}, {{"Location", api.baseUrl().toUtf8() + "/steal"}}});
        api.on("POST", "/steal", FakeBackend::payload("true"));
        const QString port = QString::number(QUrl(elsewhere.baseUrl()).port());
        const QString target = kind == "remoteHttp" ? "http://logs.example.test:" + port + "/logs"
            : kind == "userInfo"                    ? "http://student:hunter2@127.0.0.1:" + port + "/logs"
            : kind == "file"                        ? "file:///tmp/logs"
                                                    : elsewhere.baseUrl() + "/moved";
        DebugLogCapture log;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!awaitTask(ContentService::logRecordedVideo(target, "pb-1", Json::array(), 5)));
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(api.requestsTo("/steal").isEmpty());
        if (kind != "redirect") {
            QVERIFY(elsewhere.requests().isEmpty());
            QVERIFY_THROWS_EXCEPTION(ConnectionFailedException, awaitTask(APIHelper::makeAPICall(target)));
            for (const char *part : {"logs.example.test", "hunter2", "/tmp/logs"})
                QVERIFY2(!log.text().contains(part), part);
        }
    }

    void pathSegmentsAreEncoded() { QCOMPARE(APIHelper::pathSegment("../admin?x=1"), QString("..%2Fadmin%3Fx%3D1")); }
};

QTEST_GUILESS_MAIN(TestApiHelper)
#include "tst_api_helper.moc"
