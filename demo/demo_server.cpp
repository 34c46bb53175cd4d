/*
 * Serves HTTP on the loopback address and answers with JSON envelopes. on() wraps each handler it
 * registers, so that a request goes through dispatch(), then checkAccess(), then the handler,
 * whose Reply becomes the HTTP response. Failures travel as thrown exceptions that dispatch()
 * turns into error envelopes. listen() has to succeed before data() may be used, since it creates
 * the data once the bound port is known. dispatch() and the request log share one timer.
 */
#include "demo_server.h"
#include "demo_data.h"
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRandomGenerator>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <cstdio>

namespace demo {

namespace {
QString methodName(const QHttpServerRequest &request)
{
    using M = QHttpServerRequest::Method;
    switch (request.method()) {
    case M::Get: return "GET";
    case M::Put: return "PUT";
    case M::Delete: return "DELETE";
    case M::Post: return "POST";
    case M::Head: return "HEAD";
    case M::Options: return "OPTIONS";
    case M::Patch: return "PATCH";
    default: return "OTHER";
    }
}
} // namespace

// A key that is present but empty still replaces its default, so an empty server/verificationCode
// switches to random codes. A file that does not exist reads as one without keys and changes
// nothing.
void DemoSettings::load(const QString &iniFile)
{
    QSettings ini(iniFile, QSettings::IniFormat);
    auto read = [&](const char *key, QString &into) {
        if (ini.contains(key))
            into = ini.value(key).toString();
    };
    read("systemAccessToken", systemAccessToken);
    read("androidAppKey", androidAppKey);
    read("iosAppKey", iosAppKey);
    read("macosAppKey", macosAppKey);
    read("windowsAppKey", windowsAppKey);
    read("meetingDomain", meetingDomain);
    read("meetingToken", meetingToken);
    read("server/verificationCode", verificationCode);
    read("server/appVersion", appVersion);
    if (ini.contains("server/tokenLifetimeSeconds"))
        tokenLifetimeMs = ini.value("server/tokenLifetimeSeconds").toLongLong() * 1000;
}

QString DemoSettings::defaultFile()
{
    return QStringLiteral(LMS_DEMO_SETTINGS_FILE);
}

// Returns the first match, ignoring case as HTTP header names require. An absent header and an
// empty one both give an empty array.
QByteArray DemoServer::Call::header(const QByteArray &name) const
{
    for (const auto &[key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Percent escapes are decoded but a plus sign is kept: a%20b gives "a b", while a+b stays a+b. An
// absent key gives an empty string.
QString DemoServer::Call::query(const QString &key) const
{
    return request.query().queryItemValue(key, QUrl::FullyDecoded);
}

Json DemoServer::Call::json() const
{
    Json body = parseRequestJson(request.body().toStdString());
    if (body.is_discarded())
        throw ApiError{400, 1001, "The request body is not valid JSON."};
    return body;
}

DemoServer::Reply DemoServer::envelope(const Json &object, int status)
{
    Reply r;
    r.status = status;
    r.body = QByteArray::fromStdString(object.dump());
    return r;
}

DemoServer::Reply DemoServer::payload(const Json &payload, int status)
{
    return envelope({{"payload", payload}}, status);
}

DemoServer::Reply DemoServer::error(const ApiError &e)
{
    Reply r = envelope({{"error", {{"errorCode", e.code}, {"message", s(e.message)}, {"args", e.args}}}}, e.status);
    // Code 1012 is what checkAccess() throws for session failures, and it alone gets the bearer
    // challenge. A wrong system token or app key is also a 401 but goes without it.
    if (e.status == 401 && e.code == 1012)
        r.headers << qMakePair(QByteArray("www-authenticate"), QByteArray("Bearer error=\"invalid_token\""));
    return r;
}

DemoServer::DemoServer(const DemoSettings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    if (m_settings.mediaDir.isEmpty())
        m_settings.mediaDir = QStringLiteral(LMS_DEMO_MEDIA_DIR);
    console = [](const QString &line) {
        std::fprintf(stdout, "%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    addAuthRoutes();
    addCatalogRoutes();
    addAccountRoutes();
    addTicketRoutes();
    addPageRoutes();

    m_http.afterRequest([this](QHttpServerResponse &&response, const QHttpServerRequest &request) {
        say(QString("%1 %2 %3 %4ms")
                .arg(methodName(request), request.url().path())
                .arg(int(response.statusCode()))
                .arg(m_requestTimer.elapsed()));
        return std::move(response);
    });
    // Unrouted paths do not reach dispatch(), so this handler keeps its own timer, builds the 404
    // envelope and logs the line itself.
    m_http.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        QElapsedTimer timer;
        timer.start();
        const Reply r = error({404, 1004, "No such endpoint: " + request.url().path()});
        responder.write(r.body, {{"Content-Type", r.mime}}, QHttpServerResponder::StatusCode(r.status));
        say(QString("%1 %2 404 %3ms").arg(methodName(request), request.url().path()).arg(timer.elapsed()));
    });
}

// Defined here, where DemoData is a complete type, because unique_ptr needs that to delete it.
DemoServer::~DemoServer() = default;

bool DemoServer::listen(quint16 port)
{
    const quint16 bound = m_http.listen(QHostAddress::LocalHost, port);
    if (bound == 0)
        return false;
    // With port 0 the system picks the port, so the base URL and the data built from it can exist
    // only after binding.
    m_base = QString("http://127.0.0.1:%1").arg(bound);
    m_data = std::make_unique<DemoData>(m_base, QDateTime::currentDateTime());
    if (m_settings.liveSoonMinutes >= 0)
        m_data->addLiveClassSoon(m_settings.liveSoonMinutes);
    return true;
}

void DemoServer::pause()
{
    // Closing a listener leaves its accepted connections open; they are its child sockets and are
    // aborted one by one. The server objects stay in m_http, so resume() can listen on them again.
    for (QTcpServer *server : m_http.servers()) {
        server->close();
        for (QTcpSocket *connection : server->findChildren<QTcpSocket *>())
            connection->abort();
    }
}

bool DemoServer::resume()
{
    const auto port = quint16(QUrl(m_base).port());
    for (QTcpServer *server : m_http.servers()) {
        if (!server->isListening() && !server->listen(QHostAddress::LocalHost, port))
            return false;
    }
    return true;
}

void DemoServer::say(const QString &line)
{
    if (m_settings.echo && console)
        console(line);
}

QString DemoServer::newCode()
{
    if (!m_settings.verificationCode.isEmpty())
        return m_settings.verificationCode;
    // The upper bound is exclusive, giving 100000 to 999999: six digits without a leading zero.
    return QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
}

QString DemoServer::newToken()
{
    QByteArray bytes(24, 0);
    for (char &b : bytes)
        b = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void DemoServer::on(QHttpServerRequest::Method method, const QString &path, Access access, Handler handler)
{
    auto respond = [](const Reply &r) {
        QHttpServerResponse response(r.mime, r.body, QHttpServerResponse::StatusCode(r.status));
        for (const auto &[name, value] : r.headers)
            response.addHeader(name, value);
        return response;
    };
    // The lambda's parameters must match the pattern: a path with the placeholder passes the
    // captured text first. Both lambdas copy the handler and the access level because they outlive
    // this call.
    if (path.contains("<arg>")) {
        m_http.route(path, method, [=, this](const QString &arg, const QHttpServerRequest &request) {
            return respond(dispatch(request, arg, access, handler));
        });
    } else {
        m_http.route(path, method, [=, this](const QHttpServerRequest &request) {
            return respond(dispatch(request, {}, access, handler));
        });
    }
}

// The JSON catch stands before the std::exception one because its type derives from it; swapped, a
// wrong member type would give 500 instead of 400. The Call lives in this stack frame and refers
// to the request, so a handler must not keep it.
DemoServer::Reply DemoServer::dispatch(const QHttpServerRequest &request, const QString &arg, Access access,
                                       const Handler &handler)
{
    m_requestTimer.start();
    Call call{request, arg};
    try {
        checkAccess(call, access);
        return handler(call);
    } catch (const ApiError &e) {
        return error(e);
    } catch (const nlohmann::json::exception &e) {
        // A member of the wrong JSON type in a request body.
        return error({400, 1002, QString("The request body has an unexpected form: ") + e.what()});
    } catch (const std::exception &e) {
        return error({500, 1500, QString("Internal error: ") + e.what()});
    }
}

// The checks build up and stop once the route's level is met. On return call.user is still null
// for Open and System, and non-null for the two session levels.
void DemoServer::checkAccess(Call &call, Access access)
{
    if (access == Access::Open)
        return;
    if (QString::fromUtf8(call.header("AuthToken")) != m_settings.systemAccessToken)
        throw ApiError{401, 1010, "Missing or wrong system access token (AuthToken)."};
    const std::pair<const char *, QString> keys[] = {{"android_appkey", m_settings.androidAppKey},
                                                     {"ios_appkey", m_settings.iosAppKey},
                                                     {"flutter_macos_appkey", m_settings.macosAppKey},
                                                     {"flutter_windows_appkey", m_settings.windowsAppKey}};
    for (const auto &[header, expected] : keys) {
        const QByteArray sent = call.header(header);
        if (!sent.isEmpty() && QString::fromUtf8(sent) != expected)
            throw ApiError{401, 1011, QString("Wrong app key in %1.").arg(header)};
    }
    if (access == Access::System)
        return;
    const QByteArray auth = call.header("Authorization");
    const QString token = auth.startsWith("Bearer ") ? QString::fromUtf8(auth.mid(7)).trimmed() : QString();
    const auto it = m_data->sessions.constFind(token);
    const bool known = !token.isEmpty() && it != m_data->sessions.constEnd();
    // The iterator is read only for a known token, because the end iterator must not be
    // dereferenced. An expired session then fails for Session but passes for AnySession.
    const bool live = known && it->expiresAtMs > QDateTime::currentMSecsSinceEpoch();
    if (!known || (access == Access::Session && !live))
        throw ApiError{401, 1012, known ? "The session has expired." : "Unknown session token."};
    call.user = m_data->userById(it->userId);
    if (!call.user)
        throw ApiError{401, 1012, "Unknown session token."};
}

} // namespace demo
