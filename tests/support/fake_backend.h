#pragma once
#include "utils/json.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>
#include <functional>

// A real HTTP/1.1 server on 127.0.0.1 in the test's event loop. Tests script a reply per method
// and path and read back every request the client sent.
class FakeBackend : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString method;
        QString path;       // decoded path, without the query
        QByteArray rawPath; // as sent, percent-encoding kept
        QUrlQuery query;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json; charset=utf-8"}};
        int delayMs = 0;
        bool dropConnection = false; // close the socket without answering
        // Faults of a backend that answers but does not finish:
        int trickleMs = 0;              // send the body one byte per this many ms
        bool endlessChunks = false;     // a chunked body that never ends
        int truncateAt = -1;            // send this many body bytes of the announced length,
        bool closeAfterTruncate = true; // ... then close the socket (or go silent)
    };
    using Handler = std::function<Reply(const Request &)>;

    // A file as a file server holds it: validators, and whether it answers byte ranges.
    struct ServedFile
    {
        QByteArray body;
        QByteArray etag;         // sent as ETag when not empty
        QByteArray lastModified; // sent as Last-Modified when not empty
        bool ranges = true;      // false: a Range is ignored (the whole file, 200)
        QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "application/pdf"}};
    };
    // The reply a file server gives `request` for `file`: 206 with Content-Range for a byte range
    // "bytes=N-" whose If-Range (if any) names the file's current ETag or date, 416 for a range
    // past the end, else 200 with the whole file.
    static Reply serveFile(const Request &request, const ServedFile &file);

    explicit FakeBackend(QObject *parent = nullptr);
    QString baseUrl() const; // http://127.0.0.1:PORT

    // Replies for "METHOD /path"; a handler sees each request. Unscripted routes answer 404.
    void on(const QString &method, const QString &path, Reply reply);
    void on(const QString &method, const QString &path, Handler handler);
    // Shorthands for envelope replies.
    static Reply payload(const QByteArray &payloadJson, int status = 200);
    static Reply payloadOf(const Json &payload, int status = 200);
    static Reply error(int status, const QByteArray &errorCode, const QString &message,
                       const QByteArray &argsJson = "{}");
    // A connection closed without an answer (the client sees a connection failure).
    static Reply dropped();
    // An HTML page: "<html>" + inner + "</html>", as UTF-8.
    static Reply html(const QByteArray &inner);

    QList<Request> requests() const { return m_requests; }
    QList<Request> requestsTo(const QString &path) const;
    // The delayed requests whose connection the client closed before their reply went out.
    QList<Request> closedUnanswered() const { return m_closedUnanswered; }
    void clearRequests()
    {
        m_requests.clear();
        m_closedUnanswered.clear();
    }

private:
    void onConnection();
    void handle(QTcpSocket *socket, const Request &request);
    static void trickle(QPointer<QTcpSocket> socket, QByteArray rest, int intervalMs);
    static void sendChunksForever(QPointer<QTcpSocket> socket);

    QTcpServer m_server;
    QMap<QString, Handler> m_handlers;
    QList<Request> m_requests;
    QList<Request> m_closedUnanswered;
};
