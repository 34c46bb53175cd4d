#include "net/api.h"
#include "exceptions/connection_failed_exception.h"
#include "exceptions/generic_message_exception.h"
#include "exceptions/request_abandoned_exception.h"
#include "platform/package_info.h"
#include "platform/preference_store.h"
#include "platform/user_agent.h"
#include "utils/Logger.h"
#include "utils/address_policy.h"
#include "utils/app_config.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"
#include "utils/heap.h"
#include "utils/log_redaction.h"
#include "utils/worker.h"
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace {
std::optional<QMap<QString, QString>> g_headers;
std::function<void()> g_sessionEnded;
QPointer<QNetworkAccessManager> g_network;

// Counts sign-outs: a request that sees it change while it waits belongs to an ended session.
quint64 g_session = 0;
// The replies still travelling, so that a sign-out can abandon them.
QList<QPointer<QNetworkReply>> g_inFlight;

// Headers that identify the app or the student: sent to the API base's origin only.
const QStringList kCredentialHeaders{
    "AuthToken",      "Authorization", "DeviceToken",          "OldUserAuthenticationToken",
    "android_appkey", "ios_appkey",    "flutter_macos_appkey", "flutter_windows_appkey"};
// The entries a session adds; they go with it.
const QStringList kSessionHeaders{"Authorization", "DeviceToken", "OldUserAuthenticationToken"};

// A request abandoned because its session ended. Callers of getPlain see a connection failure;
// the API calls yield absent.
class SessionEndedException : public ConnectionFailedException
{};

// One renewal at a time: later callers wait for the outcome of the one in flight.
class Renewal : public QObject
{
    Q_OBJECT
public:
    enum Outcome { Renewed, Refused, Failed };
    bool running = false;
signals:
    void finished(int outcome);
};
Renewal *renewal()
{
    static Renewal *r = new Renewal;
    return r;
}

ApiReply takeReply(QNetworkReply *reply)
{
    ApiReply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto &pair : reply->rawHeaderPairs())
        r.headers.insert(pair.first.toLower(), pair.second);
    // Read with room behind, so that the fast JSON readers take the body as it is.
    const qint64 size = reply->bytesAvailable();
    r.body.reserve(size + kJsonReadPadding);
    r.body.resize(size);
    r.body.resize(std::max<qint64>(0, reply->read(r.body.data(), size)));
    return r;
}

// Holds a reply to the run's limits while it travels: an overall deadline, a size limit (the
// reply is aborted, not buffered), and redirects followed only within the request's origin,
// so credential headers never reach another host.
void limitTransfer(QNetworkReply *reply)
{
    const AppConfig &config = AppConfig::current();
    QTimer::singleShot(config.requestDeadlineMs, reply, [reply] {
        Logger::Log("Request", QStringLiteral("deadline passed, aborting"));
        reply->abort();
    });
    // The announced length is checked first; a chunked reply is checked as it arrives.
    const qint64 maxBytes = config.maxReplyBytes;
    auto checkSize = [reply, maxBytes] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes
            || reply->bytesAvailable() > maxBytes) {
            Logger::Log("Request", QStringLiteral("reply larger than the limit, aborting"));
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (AddressPolicy::sameOrigin(reply->request().url(), target)) {
            emit reply->redirectAllowed();
            return;
        }
        Logger::Log("Request", QStringLiteral("redirect to another origin refused"));
        reply->abort();
    });
}

// Whether the transfer itself broke (refused, reset, cut short, stalled, aborted, unreadable
// HTTP) rather than the backend answering with an error status.
bool transferBroke(QNetworkReply *reply)
{
    const QNetworkReply::NetworkError error = reply->error();
    const bool networkLayer = error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    return networkLayer || error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure
        || !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

using ReplyPtr = std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)>;

constexpr const char *kAbandoned = "lmsAbandoned";

// Aborts the reply once any of the objects it was made for is destroyed. The abort waits for the
// event loop, so that nothing runs inside the owner's destructor.
void abortWhenGone(QNetworkReply *reply, const WorkOwners::List &owners)
{
    for (const QPointer<QObject> &owner : owners) {
        if (!owner)
            continue;
        QObject::connect(
            owner, &QObject::destroyed, reply,
            [reply] {
                if (!reply->isRunning())
                    return;
                reply->setProperty(kAbandoned, true);
                reply->abort();
            },
            Qt::QueuedConnection);
    }
}

// Waits for the reply to end and takes it; a transfer that broke throws ConnectionFailedException,
// one abandoned at sign-out (the session counter moved on from `session`) SessionEndedException,
// one aborted because an owner went RequestAbandonedException.
QCoro::Task<ApiReply> receive(QNetworkReply *raw, quint64 session, WorkOwners::List owners)
{
    g_inFlight.append(raw);
    ReplyPtr reply(raw, [](QNetworkReply *r) {
        g_inFlight.removeIf([r](const QPointer<QNetworkReply> &p) { return !p || p == r; });
        r->deleteLater();
    });
    limitTransfer(reply.get());
    abortWhenGone(reply.get(), owners);
    co_await reply.get();
    if (session != g_session)
        throw SessionEndedException();
    if (reply->property(kAbandoned).toBool()) {
        Logger::Log("Request", QStringLiteral("aborted: what it was made for has gone"));
        throw RequestAbandonedException();
    }
    if (transferBroke(reply.get()) || reply->bytesAvailable() > AppConfig::current().maxReplyBytes) {
        Logger::Log("Request failed", reply->errorString());
        throw ConnectionFailedException();
    }
    co_return takeReply(reply.get());
}

// Every request of the client is built here: the default headers, but the credential headers only
// for the API base's origin (a logs address elsewhere gets the rest).
QNetworkRequest buildRequest(const QString &url, bool withContentType = true)
{
    const QUrl target(url);
    const bool toApi = AddressPolicy::isApiOrigin(target);
    QNetworkRequest request{target};
    request.setTransferTimeout(AppConfig::current().requestTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    const auto &h = APIHelper::headers();
    for (auto it = h.begin(); it != h.end(); ++it) {
        if (!withContentType && it.key().compare("Content-Type", Qt::CaseInsensitive) == 0)
            continue;
        if (!toApi && kCredentialHeaders.contains(it.key(), Qt::CaseInsensitive))
            continue;
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    return request;
}

// Outside the API base's origin only safe addresses are sent to (https, or http on this
// machine); anything else fails as an unreachable address does, and its address is not logged.
void requireSendable(const QString &url)
{
    const QUrl target(url);
    if (AddressPolicy::isApiOrigin(target) || AddressPolicy::isSafeRemote(target))
        return;
    Logger::Log("Request", QStringLiteral("address refused, nothing sent"));
    throw ConnectionFailedException();
}

void logCall(const QString &url, const std::optional<Json> &result)
{
    // Masking copies the whole reply: skip it when nobody reads the debug output.
    if (!lcLms().isDebugEnabled())
        return;
    Logger::Log("RequestUrl", url); // the logger keeps the path only
    QStringList lines;
    const auto masked = LogRedaction::headers(APIHelper::headers());
    for (auto it = masked.begin(); it != masked.end(); ++it)
        lines << it.key() + ": " + it.value();
    Logger::Log("Headers", "{" + lines.join(", ") + "}");
    Logger::Log("Response", result ? LogRedaction::reply(*result) : Json(nullptr));
}

// Shorter replies are read where they arrive even when a worker is asked for.
constexpr qsizetype kWorkerDecodeBytes = 64 * 1024;

QCoro::Task<Json> readJson(ApiReply reply, bool onWorkerThread)
{
    if (!onWorkerThread || reply.body.size() < kWorkerDecodeBytes)
        co_return APIHelper::decodeReply(reply);
    // The task is named first (the rule at ApiCallOptions).
    auto decoding = onWorker([reply = std::move(reply)] { return APIHelper::decodeReply(reply); });
    co_return co_await std::move(decoding);
}
// The headers every request of the run carries; only the client itself changes them.
QMap<QString, QString> &defaultHeaders()
{
    if (!g_headers) {
        const QString platform = DevicePlatform::isAndroid() ? "ANDROID"
            : DevicePlatform::isIOS()                        ? "IOS"
                                                             : "DESKTOP_WEB";
        g_headers =
            QMap<QString, QString>{{"AuthToken", AppConfig::current().systemAccessToken}, {"Platform", platform}};
    }
    return *g_headers;
}

} // namespace

QByteArray ApiReply::charset() const
{
    for (const QByteArray &param : headers.value("content-type").split(';')) {
        const QByteArray p = param.trimmed();
        if (p.toLower().startsWith("charset="))
            return p.mid(8).trimmed().replace("\"", "");
    }
    return {};
}

QString ApiReply::bodyText() const
{
    const QByteArray name = charset();
    if (name.isEmpty())
        return QString::fromLatin1(body);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return QString::fromLatin1(body);
    return decoder(body);
}

// A body that decodeReply reads as it came.
static bool isUtf8Body(const ApiReply &reply)
{
    const QByteArray charset = reply.charset().toLower();
    return (charset == "utf-8" || charset == "utf8") && QByteArrayView(reply.body).isValidUtf8();
}

QByteArray APIHelper::replyText(ApiReply reply)
{
    return isUtf8Body(reply) ? std::move(reply.body) : reply.bodyText().toUtf8();
}

Json APIHelper::decodeReply(const ApiReply &reply)
{
    // UTF-8 bytes are read as they came; only text that is not valid UTF-8 takes the decoder,
    // which replaces what it cannot read.
    if (isUtf8Body(reply))
        return parseJson(std::string_view(reply.body.constData(), std::size_t(reply.body.size())));
    return parseJson(reply.bodyText().toStdString());
}

QString APIHelper::url(const QString &path)
{
    return AppConfig::current().apiBaseUrl + path;
}

QString APIHelper::pathSegment(const QString &id)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(id));
}

const QMap<QString, QString> &APIHelper::headers()
{
    return defaultHeaders();
}

QNetworkAccessManager *APIHelper::network()
{
    if (!g_network) {
        g_network = new QNetworkAccessManager;
        returnLargeBlocksWhenFreed();
    }
    return g_network;
}

void APIHelper::onSessionEnded(std::function<void()> handler)
{
    g_sessionEnded = std::move(handler);
}

void APIHelper::endSession()
{
    ++g_session;
    auto &h = defaultHeaders();
    for (const QString &name : kSessionHeaders)
        h.remove(name);
    // Aborting resumes each waiting caller at once, and those may start or end other requests.
    const QList<QPointer<QNetworkReply>> travelling = g_inFlight;
    for (const QPointer<QNetworkReply> &reply : travelling)
        if (reply && reply->isRunning())
            reply->abort();
}

void APIHelper::reset()
{
    g_headers.reset();
    renewal()->running = false;
}

QCoro::Task<void> APIHelper::prepareHeaders(QString contentType, bool isLoginApi, bool isAuthorizeApi,
                                            PreferenceStore *preferences)
{
    auto &h = defaultHeaders();
    h["Content-Type"] = contentType;

    // Package information arrives later; the first request may go out without it.
    [](QCoro::Task<PackageInfo> query) -> QCoro::Task<void> {
        const PackageInfo info = co_await query;
        auto &h = defaultHeaders();
        h["Referer"] = "https://" + info.packageName;
        if (!h.contains("PackageName"))
            h["PackageName"] = info.packageName;
        if (!h.contains("Version"))
            h["Version"] = info.version;
        if (!h.contains("BuildNumber"))
            h["BuildNumber"] = info.buildNumber;
    }(PackageInfo::query());

    const AppConfig &config = AppConfig::current();
    if (DevicePlatform::isIOS())
        h["ios_appkey"] = config.iosAppKey;
    else if (DevicePlatform::isAndroid())
        h["android_appkey"] = config.androidAppKey;
    else if (DevicePlatform::isMacOS())
        h["flutter_macos_appkey"] = config.macosAppKey;
    else if (DevicePlatform::isWindows())
        h["flutter_windows_appkey"] = config.windowsAppKey;

    if (isAuthorizeApi && preferences) {
        if (auto token = preferences->getString("token"))
            h["Authorization"] = "Bearer " + *token;
    }
    if (isLoginApi && preferences) {
        if (auto deviceToken = preferences->getString("device_token"))
            h["DeviceToken"] = *deviceToken;
    }
    if (DevicePlatform::isMobile()) {
        const UserAgentHints hints = co_await UserAgentHints::query();
        const QString ua = hints.brand + "/" + hints.version + " (" + hints.platform + " " + hints.platformVersion
            + "; " + hints.model + "; " + hints.device + "; " + hints.architecture + ")";
        defaultHeaders()["User-Agent"] = ua;
        Logger::Log("UserAgent: ", ua);
    }
}

namespace {

// What one request brought: a 200 reply as received, or what handleError made of any other.
// `answered` is false when nothing came back (signed out meanwhile).
struct Exchange
{
    std::optional<ApiReply> received;
    std::optional<Json> handled;
    bool answered = false;
};

QCoro::Task<Exchange> exchange(QString url, ApiCallOptions options)
{
    Exchange result;
    const quint64 session = g_session;
    const WorkOwners::List owners = WorkOwners::current();
    PreferenceStore *preferences = co_await PreferenceStore::getInstance();
    co_await APIHelper::prepareHeaders("application/json", options.isLoginApi, options.isAuthorizeApi, preferences);
    if (session != g_session)
        co_return result; // signed out meanwhile: nothing is sent for the old session
    if (WorkOwners::anyGone(owners))
        throw RequestAbandonedException();

    static const QStringList methods{"GET", "POST", "PUT", "DELETE"};
    result.answered = true;
    if (!methods.contains(options.method))
        co_return result;
    requireSendable(url);

    QNetworkRequest request = buildRequest(url);
    const QByteArray body = options.body.value_or(QString()).toUtf8();
    QNetworkReply *raw = nullptr;
    if (options.method == "GET")
        raw = APIHelper::network()->get(request);
    else if (options.method == "POST")
        raw = APIHelper::network()->post(request, body);
    else if (options.method == "PUT")
        raw = APIHelper::network()->put(request, body);
    else
        raw = APIHelper::network()->sendCustomRequest(request, "DELETE", body);
    ApiReply received;
    try {
        received = co_await receive(raw, session, owners);
    } catch (const SessionEndedException &) {
        result.answered = false;
        co_return result;
    }

    if (received.status == 200) {
        result.received = std::move(received);
        co_return result;
    }
    // A repeat after a session renewal is made for the same owners.
    auto handling = [&] {
        WorkOwners::Scope scope(owners);
        return APIHelper::handleError(std::move(received), preferences, url, options.method, options.body,
                                      options.isLoginApi, options.isAuthorizeApi);
    }();
    result.handled = co_await std::move(handling);
    co_return result;
}

} // namespace

QCoro::Task<std::optional<Json>> APIHelper::makeAPICall(QString url, ApiCallOptions options)
{
    const bool onWorkerThread = options.readOnWorker;
    auto sending = exchange(url, std::move(options));
    Exchange answer = co_await std::move(sending);
    if (!answer.answered)
        co_return std::nullopt;
    std::optional<Json> result = std::move(answer.handled);
    if (answer.received)
        result = co_await readJson(std::move(*answer.received), onWorkerThread);
    logCall(url, result);
    co_return result;
}

QCoro::Task<std::optional<QByteArray>> APIHelper::makeAPICallForText(QString url, ApiCallOptions options)
{
    auto sending = exchange(url, std::move(options));
    Exchange answer = co_await std::move(sending);
    if (!answer.answered)
        co_return std::nullopt;
    std::optional<QByteArray> text;
    if (answer.received)
        text = replyText(std::move(*answer.received));
    else if (answer.handled)
        text = QByteArray::fromStdString(answer.handled->dump());
    if (lcLms().isDebugEnabled()) {
        try {
            logCall(url,
                    text
                        ? std::optional<Json>(parseJson(std::string_view(text->constData(), std::size_t(text->size()))))
                        : std::nullopt);
        } catch (const Json::exception &) {
            // Text that is not JSON fails its reader, which reports it.
        }
    }
    co_return text;
}

QCoro::Task<std::optional<Json>> APIHelper::handleError(ApiReply reply, PreferenceStore *preferences, QString url,
                                                        QString method, std::optional<QString> body, bool isLoginApi,
                                                        bool isAuthorizeApi)
{
    if (isAuthorizeApi && checkTokenInvalid(reply)) {
        const WorkOwners::List owners = WorkOwners::current();
        bool renewed = false;
        try {
            renewed = co_await regenerateToken();
        } catch (...) {
            co_return std::nullopt;
        }
        if (renewed) {
            // Built first (the rule at ApiCallOptions).
            ApiCallOptions repeat;
            repeat.method = method;
            repeat.body = body;
            repeat.isLoginApi = isLoginApi;
            auto repeating = [&] {
                WorkOwners::Scope scope(owners);
                return makeAPICall(url, repeat);
            }();
            co_return co_await std::move(repeating);
        }
        if (preferences)
            preferences->setInt("last_token_time", QDateTime::currentMSecsSinceEpoch());
        co_return std::nullopt;
    }
    Json decoded = APIHelper::decodeReply(reply);
    if (!decoded.is_object())
        throw Json::type_error::create(302, "error reply is not a JSON object", &decoded);
    if (decoded.contains("error"))
        throw GenericMessageException::fromError(decoded["error"]);
    co_return decoded;
}

bool APIHelper::checkTokenInvalid(const ApiReply &reply)
{
    if (reply.headers.contains("www-authenticate")) {
        const QByteArray value = reply.headers.value("www-authenticate");
        if (value.contains("invalid_token") || value.startsWith("Bearer"))
            return true;
    }
    return reply.headers.contains("tokenexpired");
}

QCoro::Task<bool> APIHelper::regenerateToken()
{
    Renewal *shared = renewal();
    if (shared->running) {
        const int outcome = co_await qCoro(shared, &Renewal::finished);
        if (outcome == Renewal::Failed)
            throw GenericMessageException("", "Session Expired!");
        co_return outcome == Renewal::Renewed;
    }
    shared->running = true;
    auto finish = [shared](Renewal::Outcome outcome) {
        shared->running = false;
        emit shared->finished(outcome);
    };

    const quint64 session = g_session;
    PreferenceStore *preferences = co_await PreferenceStore::getInstance();
    const std::optional<QString> oldToken = preferences->getString("token");
    if (!oldToken) {
        finish(Renewal::Failed);
        throw GenericMessageException("", "Session Expired!");
    }
    auto &h = defaultHeaders();
    h["Content-Type"] = "application/json";
    h["OldUserAuthenticationToken"] = *oldToken;

    std::optional<QString> newToken;
    bool ok = false;
    try {
        // The renewal serves every waiting request: it belongs to none of their owners.
        auto renewing = receive(network()->get(buildRequest(url("/token/regenerate"))), session, WorkOwners::List());
        const ApiReply received = co_await std::move(renewing);
        if (received.status == 200) {
            const Json envelope = APIHelper::decodeReply(received);
            ok = true;
            const Json payload = envelope.is_object() ? envelope.value("payload", Json()) : Json();
            if (payload.is_object() && payload.contains("token") && payload["token"].is_string())
                newToken = toQ(payload["token"].get<std::string>());
        }
    } catch (...) {
        ok = false;
    }

    if (!ok) {
        // A renewal abandoned by a sign-out does not sign out again.
        if (session == g_session && g_sessionEnded)
            g_sessionEnded();
        finish(Renewal::Failed);
        throw GenericMessageException("", "Session Expired!");
    }
    if (!newToken) {
        finish(Renewal::Refused);
        co_return false;
    }
    preferences->setString("token", *newToken);
    // The repeated request keeps the headers as they stand, so they must carry the new session.
    defaultHeaders()["Authorization"] = "Bearer " + *newToken;
    finish(Renewal::Renewed);
    co_return true;
}

QCoro::Task<std::optional<Json>> APIHelper::makeFileUploadCall(QString url, QList<QPair<QString, QString>> fields,
                                                               QString filePath)
{
    requireSendable(url);
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open the file to upload");
    const quint64 session = g_session;
    const WorkOwners::List owners = WorkOwners::current();
    PreferenceStore *preferences = co_await PreferenceStore::getInstance();
    co_await prepareHeaders("Multipart/form-data", false, true, preferences);
    if (session != g_session)
        co_return std::nullopt;
    if (WorkOwners::anyGone(owners))
        throw RequestAbandonedException();

    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QString("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QString("form-data; name=\"file\"; filename=\"%1\"").arg(QFileInfo(filePath).fileName()));
    filePart.setBodyDevice(file.get());
    file.release()->setParent(multipart);
    multipart->append(filePart);

    QNetworkReply *upload = network()->post(buildRequest(url, false), multipart);
    multipart->setParent(upload);
    ApiReply received;
    try {
        received = co_await receive(upload, session, owners);
    } catch (const SessionEndedException &) {
        co_return std::nullopt;
    }
    if (received.status != 201)
        co_return std::nullopt;
    co_return parseJson(QString::fromLatin1(received.body).toStdString());
}

#include "api.moc"

QCoro::Task<ApiReply> APIHelper::getPlain(QString url)
{
    if (!AddressPolicy::mayFetch(QUrl(url))) {
        Logger::Log("Request", QStringLiteral("address refused, nothing fetched"));
        throw ConnectionFailedException();
    }
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(AppConfig::current().requestTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    co_return co_await receive(network()->get(request), g_session, WorkOwners::current());
}

void APIHelper::limitRequest(QNetworkRequest &request)
{
    request.setTransferTimeout(AppConfig::current().requestTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
}

void APIHelper::limitReply(QNetworkReply *reply)
{
    limitTransfer(reply);
}
