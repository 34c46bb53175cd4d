/*
 * Lets a test send a request and read the answer in one statement. The shorthand methods and
 * login() all go through call(), which waits in a local event loop and copies the reply into an
 * Answer. The header list is shared state: login() changes it, and later requests carry the token.
 */
#pragma once
// A small blocking HTTP client for the demo server's contract tests.
#include "demo_server.h"
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

using demo::Json;

// Qt Test cannot print JSON values; compare them and show both on failure.
#define QCOMPARE_JSON(actual, expected)                                                                                \
    do {                                                                                                               \
        const Json a_ = (actual), e_ = (expected);                                                                     \
        QVERIFY2(a_ == e_, (a_.dump() + " != " + e_.dump()).c_str());                                                  \
    } while (false)

// A finished reply as plain values, usable after the network reply is gone.
struct Answer
{
    // Stays 0 when no HTTP answer came, for example after a refused connection.
    int status = 0;
    QByteArray body;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    Json json;                             // discarded when the body is not JSON
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    // Gives a null value when the body is not an object or lacks the key, so a test can compare
    // without checking first.
    Json payload() const { return json.is_object() && json.contains("payload") ? json["payload"] : Json(); }
    Json errorCode() const { return json.is_object() && json.contains("error") ? json["error"]["errorCode"] : Json(); }
};

class DemoClient
{
public:
    explicit DemoClient(QString base) : m_base(std::move(base)) {}

    // Sent with every request, like the app's default headers.
    QList<QPair<QByteArray, QByteArray>> headers{
        {"AuthToken", "demo12345"}, {"Platform", "DESKTOP_WEB"}, {"Content-Type", "application/json"}};

    // With a multipart, the request is a POST whatever the method says, and body is ignored.
    Answer call(const QByteArray &method, const QString &path, const QByteArray &body = {},
                QHttpMultiPart *multipart = nullptr)
    {
        // A full address is used as it is, such as one the server returned for an upload.
        QNetworkRequest request(QUrl(path.startsWith("http") ? path : m_base + path));
        for (const auto &[name, value] : headers)
            if (!(multipart && name == "Content-Type"))
                request.setRawHeader(name, value);
        QNetworkReply *reply =
            multipart ? m_nam.post(request, multipart) : m_nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Ends the wait after 10 seconds. The loop is the timer's context, so a timer left over
        // from a quick answer cannot fire into a destroyed loop.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Answer a;
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.body = reply->readAll();
        for (const auto &[name, value] : reply->rawHeaderPairs())
            a.headers.insert(name.toLower(), value);
        // The false turns exceptions off; a body that does not parse gives a discarded value.
        a.json = Json::parse(a.body.toStdString(), nullptr, false);
        reply->deleteLater();
        return a;
    }
    Answer get(const QString &path) { return call("GET", path); }
    Answer post(const QString &path, const Json &body)
    {
        // A null Json is sent as the text "null", not as an empty body.
        return call("POST", path, QByteArray::fromStdString(body.dump()));
    }
    Answer put(const QString &path, const Json &body)
    {
        return call("PUT", path, QByteArray::fromStdString(body.dump()));
    }

    // Replaces an entry whatever its case. A null value only removes it, while an empty one is
    // still sent.
    void setHeader(const QByteArray &name, const QByteArray &value)
    {
        headers.removeIf([&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (!value.isNull())
            headers.append({name, value});
    }

    // Signs in and sends the session token from then on; returns the token ("" on refusal).
    QString login(const QString &user, const QString &password = "demo1234")
    {
        const Answer a = post("/user/login", {{"Username", user.toStdString()}, {"Password", password.toStdString()}});
        // After a refusal the headers are unchanged, so an earlier session's token is still sent.
        if (a.status != 200)
            return {};
        const QString token = QString::fromStdString(a.payload()["token"].get<std::string>());
        setHeader("Authorization", "Bearer " + token.toUtf8());
        return token;
    }

private:
    QString m_base;
    QNetworkAccessManager m_nam;
};

// A quiet in-process server for one test case.
inline std::unique_ptr<demo::DemoServer> startDemoServer(demo::DemoSettings settings = {})
{
    // Overrides whatever the caller passed.
    settings.echo = false;
    auto server = std::make_unique<demo::DemoServer>(settings);
    // Aborts the test program, as no test could run without the server.
    if (!server->listen())
        qFatal("demo server cannot listen");
    return server;
}
