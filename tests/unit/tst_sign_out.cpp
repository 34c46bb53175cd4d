#include "exceptions/connection_failed_exception.h"
#include "fake_backend.h"
#include "store/auth.module.h"
#include "store/product_Variants.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using Reply = FakeBackend::Reply;

Reply tokenRejected()
{
    Reply r = FakeBackend::error(401, "401", "invalid token");
    r.headers.append(qMakePair(QByteArray("www-authenticate"), QByteArray("Bearer error=\"invalid_token\"")));
    return r;
}

Json student(const char *id)
{
    return {{"id", id},
            {"role", "Student"},
            {"productVariants", Json::array({{{"productVariantID", "course-of-" + std::string(id)}}})}};
}

// Two students on one backend: each sign-in gives its own session token, and /user/me answers
// the student whose token comes with it.
void serveTwoStudents(FakeBackend &backend)
{
    backend.on("POST", "/user/login", [](const FakeBackend::Request &r) {
        const std::string name = parseJson(r.body.toStdString())["Username"].get<std::string>();
        return FakeBackend::payloadOf(
            {{"token", "tok-" + name}, {"deviceToken", "dev-" + name}, {"user", student(name.c_str())}});
    });
    backend.on("GET", "/user/me", [](const FakeBackend::Request &r) {
        const QByteArray token = r.header("Authorization").mid(int(strlen("Bearer tok-")));
        return token.isEmpty() ? tokenRejected() : FakeBackend::payloadOf(student(token.constData()));
    });
    backend.on("GET", "/open", FakeBackend::payload("{}"));
}

// Runs a task to its end without waiting for it, keeping what it gave.
template <typename T> struct Outcome
{
    bool done = false;
    bool threw = false;
    std::optional<T> value;
};
template <typename T> QCoro::Task<void> keep(QCoro::Task<T> task, Outcome<T> *out)
{
    try {
        out->value = co_await std::move(task);
    } catch (...) {
        out->threw = true;
    }
    out->done = true;
}
} // namespace

// Sign-out ends the session in the API client: its header entries go, and its requests still
// travelling are abandoned.
class TestSignOut : public QObject
{
    Q_OBJECT

private slots:
    // After either way of signing out, nothing of the old session travels with the next
    // requests, and the next student's sign-in starts clean.
    void sessionHeadersGoWithTheSession_data()
    {
        QTest::addColumn<bool>("renewalFails");
        QTest::newRow("signed out") << false;
        QTest::newRow("renewal refused, signed out by the client") << true;
    }
    void sessionHeadersGoWithTheSession()
    {
        QFETCH(bool, renewalFails);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        serveTwoStudents(backend);
        AuthState *auth = StoreRegistry::instance().authState();
        awaitTask(auth->login("ada", "pw"));
        QCOMPARE(auth->status(), QString(Status::Authenticated));

        // A renewal adds "OldUserAuthenticationToken"; answered or refused, it ends differently.
        backend.on("GET", "/check", [](const FakeBackend::Request &r) {
            return r.header("Authorization") == "Bearer tok-ada2" ? FakeBackend::payload("{}") : tokenRejected();
        });
        backend.on("GET", "/token/regenerate",
                   renewalFails ? FakeBackend::error(401, "401", "expired")
                                : FakeBackend::payload("{\"token\":\"tok-ada2\"}"));
        awaitTask(APIHelper::makeAPICall(APIHelper::url("/check"), ApiCallOptions::authorized()));
        QCOMPARE(backend.requestsTo("/token/regenerate").constFirst().header("OldUserAuthenticationToken"),
                 QByteArray("tok-ada"));
        if (renewalFails)
            QTRY_COMPARE(auth->status(), QString(Status::Failed));
        else
            awaitTask(auth->logout());

        backend.clearRequests();
        awaitTask(APIHelper::makeAPICall(APIHelper::url("/open")));
        awaitTask(auth->login("bo", "pw"));
        QCOMPARE(auth->status(), QString(Status::Authenticated));
        awaitTask(APIHelper::makeAPICall(APIHelper::url("/open")));

        const auto requests = backend.requests();
        QCOMPARE(requests.size(), 4);
        const FakeBackend::Request &signedOut = requests[0], &signIn = requests[1], &me = requests[2],
                                   &next = requests[3];
        for (const FakeBackend::Request &r : {signedOut, signIn}) {
            QVERIFY2(!r.headers.contains("authorization"), qPrintable(r.path));
            QVERIFY2(!r.headers.contains("olduserauthenticationtoken"), qPrintable(r.path));
            QCOMPARE(r.header("AuthToken"), QByteArray("sysToken9"));
        }
        QVERIFY(!signedOut.headers.contains("devicetoken"));
        // The device token belongs to the device: its sign-in sends it as before.
        QCOMPARE(signIn.header("DeviceToken"), QByteArray("dev-ada"));
        QCOMPARE(me.header("Authorization"), QByteArray("Bearer tok-bo"));
        QCOMPARE(next.header("Authorization"), QByteArray("Bearer tok-bo"));
        QVERIFY(!next.headers.contains("olduserauthenticationtoken"));
        QCOMPARE(auth->user()->id, QString("bo"));
    }

    // Requests travelling at sign-out end at once: calls and uploads yield absent, a plain
    // download fails; their late replies start no renewal and write nothing.
    void requestsInFlightAreAbandoned()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn("{\"id\":\"ada\"}", "tok-ada");
        Reply rejected = tokenRejected();
        Reply uploaded = FakeBackend::payload("{}", 201);
        Reply document = FakeBackend::payload("{}");
        for (Reply *late : {&rejected, &uploaded, &document})
            late->delayMs = 800;
        backend.on("GET", "/slow", rejected);
        backend.on("POST", "/upload", uploaded);
        backend.on("GET", "/document", document);
        QTemporaryDir dir;
        QFile file(dir.filePath("me.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PNGDATA");
        file.close();

        Outcome<std::optional<Json>> call, upload;
        Outcome<ApiReply> download;
        keep(APIHelper::makeAPICall(APIHelper::url("/slow"), ApiCallOptions::authorized()), &call);
        keep(APIHelper::makeFileUploadCall(APIHelper::url("/upload"), {{"type", "profile"}}, file.fileName()), &upload);
        keep(APIHelper::getPlain(backend.baseUrl() + "/document"), &download);
        QTRY_COMPARE(backend.requests().size(), 3);

        awaitTask(StoreRegistry::instance().authState()->logout());
        QVERIFY(call.done && !call.threw && !*call.value);
        QVERIFY(upload.done && !upload.threw && !*upload.value);
        QVERIFY(download.done && download.threw);

        runEventsFor(1200);
        QVERIFY(backend.requestsTo("/token/regenerate").isEmpty());
        QCOMPARE(env.preferences()->keys(), QStringList());
        QCOMPARE(StoreRegistry::instance().authState()->status(), QString(Status::Failed));
    }

    // The course list asked for just before sign-out does not arrive in the shared store, nor
    // in the course list file the next student's start reads.
    void lateCourseListStaysOut()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn("{\"id\":\"ada\"}", "tok-ada");
        Reply late = FakeBackend::payloadOf(student("ada"));
        late.delayMs = 500;
        backend.on("GET", "/user/me", late);
        ProductVariantState *courses = StoreRegistry::instance().productVariantState();
        auto loading = courses->getCurrentUserProductVariants();
        QTRY_COMPARE(backend.requestsTo("/user/me").size(), 1);

        awaitTask(StoreRegistry::instance().authState()->logout());
        runEventsFor(900);
        QVERIFY(!courses->productVariants() || courses->productVariants()->isEmpty());
        QVERIFY(!awaitTask(env.preferences()->readOwnFile(ProductVariantState::kCacheKey)));
    }
};

QTEST_GUILESS_MAIN(TestSignOut)
#include "tst_sign_out.moc"
