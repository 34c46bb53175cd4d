#pragma once
#include "utils/json.h"
#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

class PreferenceStore;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

struct ApiCallOptions
{
    QString method = QStringLiteral("GET");
    std::optional<QString> body;
    bool isAuthorizeApi = false;
    bool isLoginApi = false;
    // A long reply is read on a worker thread, so the UI keeps drawing while it is read. For
    // replies that arrive while the student is using the screen; the hop adds some latency.
    bool readOnWorker = false;

    // GCC 12 destroys braced temporaries inside coroutines (in co_await expressions, and in
    // the arguments of the calls that make the awaited task) twice and corrupts the heap. So
    // coroutines never write `{.method = ...}`: they take their options from these plain
    // functions, or from a variable built by one.
    static ApiCallOptions authorized(QString method = QStringLiteral("GET"), std::optional<QString> body = {})
    {
        ApiCallOptions o;
        o.method = std::move(method);
        o.body = std::move(body);
        o.isAuthorizeApi = true;
        return o;
    }
    static ApiCallOptions post(QString body)
    {
        ApiCallOptions o;
        o.method = QStringLiteral("POST");
        o.body = std::move(body);
        return o;
    }
    // A sign-in: sends the device token.
    static ApiCallOptions login(QString body)
    {
        ApiCallOptions o = post(std::move(body));
        o.isLoginApi = true;
        return o;
    }
};

// One received HTTP reply, as handleError and checkTokenInvalid see it.
struct ApiReply
{
    int status = 0;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QString bodyText() const;   // decoded by the charset the content type names
    QByteArray charset() const; // as the content type names it, "" when it does not
};

// The one HTTP client of the app: default headers, the reply envelope, error mapping,
// session renewal and file upload.
class APIHelper
{
public:
    // The API base URL followed by `path` (which starts with "/").
    static QString url(const QString &path);
    // Percent-encodes an id so it stays one path segment.
    static QString pathSegment(const QString &id);

    // A reply body as JSON, read by the charset its content type names; throws Json::exception
    // when the body is not JSON (or nests too deep).
    static Json decodeReply(const ApiReply &reply);
    // The UTF-8 text decodeReply reads: the body itself when it is UTF-8 (no copy; received
    // bodies have kJsonReadPadding bytes of room behind them), else the body decoded by its
    // charset.
    static QByteArray replyText(ApiReply reply);

    // A request belongs to the work owners current when it is made (utils/guarded.h): it is
    // aborted once one of them is destroyed and throws RequestAbandonedException.
    static QCoro::Task<std::optional<Json>> makeAPICall(QString url, ApiCallOptions options = {});
    // As makeAPICall, for a caller that reads the JSON text itself: a 200 reply's replyText, or
    // what makeAPICall makes of any other reply, written as JSON text. readOnWorker plays no part.
    static QCoro::Task<std::optional<QByteArray>> makeAPICallForText(QString url, ApiCallOptions options = {});
    static QCoro::Task<void> prepareHeaders(QString contentType, bool isLoginApi, bool isAuthorizeApi,
                                            PreferenceStore *preferences);
    static QCoro::Task<std::optional<Json>> handleError(ApiReply reply, PreferenceStore *preferences, QString url,
                                                        QString method, std::optional<QString> body, bool isLoginApi,
                                                        bool isAuthorizeApi);
    static bool checkTokenInvalid(const ApiReply &reply);
    // true: the stored session may be used again; false: the backend refused the renewal.
    // Throws GenericMessageException("Session Expired!") after signing the user out.
    // Requests rejected while a renewal is running wait for it instead of starting another.
    static QCoro::Task<bool> regenerateToken();
    // The form fields go first, in the order given, then the file as "file".
    static QCoro::Task<std::optional<Json>> makeFileUploadCall(QString url, QList<QPair<QString, QString>> fields,
                                                               QString filePath);

    // The default headers, shared by every request of the run. The credential headers among them
    // are sent to the API base's origin only.
    static const QMap<QString, QString> &headers();
    // Sign-out: the session's header entries ("Authorization", "DeviceToken",
    // "OldUserAuthenticationToken") go, and its requests still travelling are abandoned (calls
    // yield absent, getPlain throws ConnectionFailedException; a late reply changes nothing).
    static void endSession();
    // Called when the backend refuses to renew the session: the session is over. The auth store
    // registers its sign-out here (the client itself knows no store).
    static void onSessionEnded(std::function<void()> handler);

    static QNetworkAccessManager *network();
    // A GET that carries none of the client's headers (a document of another service), with the
    // client's timeouts and size limit; throws ConnectionFailedException when the transfer breaks
    // or the address may not be fetched (AddressPolicy::mayFetch).
    static QCoro::Task<ApiReply> getPlain(QString url);
    // The client's limits for a transfer made outside it (pictures): the transfer timeout and the
    // redirect rule on the request; the deadline, the size limit (aborted, not buffered) and
    // same-origin redirects on its reply.
    static void limitRequest(QNetworkRequest &request);
    static void limitReply(QNetworkReply *reply);
    // Forgets the default headers and any renewal in flight (tests).
    static void reset();
};
