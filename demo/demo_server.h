#pragma once
#include "demo_json.h"
#include <QElapsedTimer>
#include <QHttpServer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace demo {
class DemoData;
struct User;

// What the server accepts and how it behaves. The app reads the same keys from its own settings
// file (demo/demo-app.ini), so both sides agree on the tokens.
struct DemoSettings
{
    QString systemAccessToken = "demo12345";
    QString androidAppKey = "5f2b8c0e9a4d4e3f8b7a6c5d4e3f2a1b";
    QString iosAppKey = "quillbrook-ios-demo";
    QString macosAppKey = "quillbrook-macos-demo";
    QString windowsAppKey = "quillbrook-windows-demo";
    QString meetingDomain = "meet.quillbrook.test";
    QString meetingToken;
    qint64 tokenLifetimeMs = 24LL * 3600 * 1000;
    QString verificationCode = "123456"; // empty: a random code each time
    QString mediaDir;                    // generated media; empty: the build's media folder
    QString appVersion = "1.0.0";        // announced as the current mobile app version
    bool echo = true;                    // one console line per request, codes, logs
    int liveSoonMinutes = -1;            // >= 0: one more live class, starting that long after the start

    // Reads the keys of an INI file (missing keys keep their defaults).
    void load(const QString &iniFile);
    static QString defaultFile();
};

class DemoServer : public QObject
{
    Q_OBJECT
public:
    explicit DemoServer(const DemoSettings &settings = {}, QObject *parent = nullptr);
    ~DemoServer() override;

    // Listens on 127.0.0.1 only; port 0 picks a free one. Returns false when it cannot.
    bool listen(quint16 port = 0);
    QString baseUrl() const { return m_base; } // http://127.0.0.1:PORT
    // Goes away as a stopped backend does (open connections dropped, new ones refused) and comes
    // back on the same port with its data as it was.
    void pause();
    bool resume();
    const DemoSettings &settings() const { return m_settings; }
    DemoData &data() { return *m_data; }

    // The console: request lines, codes and received logs. Defaults to stdout when `echo` is on.
    std::function<void(const QString &)> console;

    // A request as the route handlers see it.
    struct Call
    {
        const QHttpServerRequest &request;
        QString arg;          // the <arg> of the route, if any
        User *user = nullptr; // the session's user, on routes that need one
        QByteArray header(const QByteArray &name) const;
        QString query(const QString &key) const;
        Json json() const; // the body as JSON; throws ApiError 400 when malformed
    };
    struct Reply
    {
        int status = 200;
        QByteArray mime = "application/json; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    static Reply payload(const Json &payload, int status = 200);
    static Reply envelope(const Json &object, int status = 200);
    static Reply error(const ApiError &e);

    enum class Access {
        Open,       // pages and media that browsers and players fetch: no headers required
        System,     // "AuthToken" and the app key
        Session,    // plus a live "Authorization: Bearer" session
        AnySession, // plus a known session, expired or not (calls the app sends without renewal)
    };

private:
    using Handler = std::function<Reply(Call &)>;
    void on(QHttpServerRequest::Method method, const QString &path, Access access, Handler handler);
    Reply dispatch(const QHttpServerRequest &request, const QString &arg, Access access, const Handler &handler);
    void checkAccess(Call &call, Access access);
    void say(const QString &line);
    QString newCode();
    QString newToken();

    void addAuthRoutes();
    void addCatalogRoutes();
    void addAccountRoutes();
    void addTicketRoutes();
    void addPageRoutes();

    DemoSettings m_settings;
    QHttpServer m_http;
    QString m_base;
    std::unique_ptr<DemoData> m_data;
    QElapsedTimer m_requestTimer;
};
} // namespace demo
