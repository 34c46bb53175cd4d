/*
 * Answers HTTP requests on a loopback port with scripted replies, including replies that break
 * off, stall or never end. onConnection() cuts the incoming bytes of each connection into
 * requests, and handle() records one, looks up its handler by method and path, and sends the
 * result at once or after a delay. The static builders only fill in a Reply; nothing reaches the
 * wire until handle() reads its fields. Everything runs on signals and timers, so a test must keep
 * its event loop turning for an answer to come.
 */
#include "fake_backend.h"
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>

FakeBackend::FakeBackend(QObject *parent) : QObject(parent)
{
    // Port 0 lets the system pick a free port, so several backends can run side by side; baseUrl()
    // reads the chosen one back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeBackend::onConnection);
}

QString FakeBackend::baseUrl() const
{
    return QString("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void FakeBackend::on(const QString &method, const QString &path, Reply reply)
{
    // Wraps the fixed reply in a handler that ignores its request, so handle() has one kind of
    // entry to call.
    on(method, path, [reply](const Request &) { return reply; });
}

void FakeBackend::on(const QString &method, const QString &path, Handler handler)
{
    // Scripting the same method and path again replaces the earlier handler, so a test can change
    // an answer midway. The match is exact and case-sensitive.
    m_handlers[method + " " + path] = std::move(handler);
}

FakeBackend::Reply FakeBackend::payload(const QByteArray &payloadJson, int status)
{
    Reply r;
    r.status = status;
    // The JSON is pasted in as it stands, so it must already be valid: [1] becomes
    // {"payload":[1]}.
    r.body = "{\"payload\":" + payloadJson + "}";
    return r;
}

FakeBackend::Reply FakeBackend::payloadOf(const Json &payload, int status)
{
    return FakeBackend::payload(QByteArray::fromStdString(payload.dump()), status);
}

FakeBackend::Reply FakeBackend::html(const QByteArray &inner)
{
    Reply r;
    // Assigned, not appended, so the default JSON content type does not go out as well.
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    r.body = "<html>" + inner + "</html>";
    return r;
}

FakeBackend::Reply FakeBackend::serveFile(const Request &request, const ServedFile &file)
{
    Reply reply{200, file.body, file.headers};
    auto add = [&reply](const QByteArray &name, const QByteArray &value) {
        reply.headers.append(qMakePair(name, value));
    };
    if (!file.etag.isEmpty())
        add("ETag", file.etag);
    if (!file.lastModified.isEmpty())
        add("Last-Modified", file.lastModified);
    if (!file.ranges)
        return reply;
    add("Accept-Ranges", "bytes");
    const QByteArray range = request.header("Range");
    const QByteArray ifRange = request.header("If-Range");
    // Without If-Range the range counts as current; otherwise it must equal a validator the file
    // really has, and a stale one gets the whole file with 200.
    const bool current = ifRange.isEmpty() || (!file.etag.isEmpty() && ifRange == file.etag)
        || (!file.lastModified.isEmpty() && ifRange == file.lastModified);
    if (!range.startsWith("bytes=") || !range.endsWith('-') || !current)
        return reply;
    // Drops the six characters of "bytes=" and the closing dash: "bytes=100-" has 10 characters,
    // so 3 are taken from index 6, giving 100.
    const qint64 first = range.mid(6, range.size() - 7).toLongLong();
    const qint64 total = file.body.size();
    if (first >= total) {
        reply.status = 416;
        reply.body.clear();
        add("Content-Range", "bytes */" + QByteArray::number(total));
        return reply;
    }
    reply.status = 206;
    reply.body = file.body.mid(first);
    add("Content-Range",
        "bytes " + QByteArray::number(first) + "-" + QByteArray::number(total - 1) + "/" + QByteArray::number(total));
    return reply;
}

FakeBackend::Reply FakeBackend::dropped()
{
    Reply r;
    r.dropConnection = true;
    return r;
}

FakeBackend::Reply FakeBackend::error(int status, const QByteArray &errorCode, const QString &message,
                                      const QByteArray &argsJson)
{
    Reply r;
    r.status = status;
    // errorCode and argsJson go in raw, so a text code must bring its own quotes. The message is
    // quoted here but not escaped.
    r.body = "{\"error\":{\"errorCode\":" + errorCode + ",\"message\":\"" + message.toUtf8() + "\",\"args\":" + argsJson
        + "}}";
    return r;
}

QList<FakeBackend::Request> FakeBackend::requestsTo(const QString &path) const
{
    QList<Request> out;
    for (const Request &r : m_requests)
        if (r.path == path)
            out.append(r);
    return out;
}

void FakeBackend::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // A request may arrive in several pieces, so the bytes wait in a buffer shared by all
        // readyRead calls of this connection.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // One read may also hold several requests; the loop takes out each complete one and
            // leaves the rest for the next readyRead.
            for (;;) {
                const int headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
                const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
                Request request;
                request.method = QString::fromLatin1(requestLine.value(0));
                request.rawPath = requestLine.value(1);
                for (int i = 1; i < lines.size(); ++i) {
                    const int colon = lines[i].indexOf(':');
                    if (colon > 0)
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                               lines[i].mid(colon + 1).trimmed());
                }
                const int length = request.headers.value("content-length", "0").toInt();
                // The 4 is the blank line's "\r\n\r\n". With headerEnd = 100 and a length of 20,
                // nothing is handled until 124 bytes are in; no Content-Length counts as 0.
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                request.body = buffer->mid(headerEnd + 4, length);
                buffer->remove(0, headerEnd + 4 + length);
                // The host is only there to make a full URL that QUrl can split: "/a%20b?x=1"
                // gives the path "/a b" and the query x=1.
                const QUrl url = QUrl::fromEncoded("http://h" + request.rawPath);
                request.path = url.path();
                request.query = QUrlQuery(url);
                handle(socket, request);
            }
        });
    }
}

void FakeBackend::trickle(QPointer<QTcpSocket> socket, QByteArray rest, int intervalMs)
{
    if (!socket || rest.isEmpty())
        return;
    socket->write(rest.left(1));
    // The socket is the timer's context, so the chain ends when the socket is deleted. Each round
    // sends one byte and passes on the remainder.
    QTimer::singleShot(intervalMs, socket, [socket, rest, intervalMs] { trickle(socket, rest.mid(1), intervalMs); });
}

void FakeBackend::sendChunksForever(QPointer<QTcpSocket> socket)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    static const QByteArray chunk = QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, ' ') + "\r\n";
    // Writes only while fewer than four chunks are queued, so a client that reads slowly does not
    // make the test's memory grow without end.
    if (socket->bytesToWrite() < 4 * chunk.size())
        socket->write(chunk);
    QTimer::singleShot(1, socket, [socket] { sendChunksForever(socket); });
}

void FakeBackend::handle(QTcpSocket *socket, const Request &request)
{
    // Recorded before the lookup, so requests without a route show up in requests() too.
    m_requests.append(request);
    const auto it = m_handlers.constFind(request.method + " " + request.path);
    Reply reply =
        it != m_handlers.cend() ? (*it)(request) : error(404, "404", "No route " + request.method + " " + request.path);
    QPointer<QTcpSocket> guard = socket;
    // Holds its own copy of the reply and a guarded pointer, since it may run after handle() has
    // returned. The fault fields are tried in order: drop, endless chunks, truncation, trickle;
    // the first one set wins.
    auto send = [guard, reply] {
        if (!guard)
            return;
        if (reply.dropConnection) {
            guard->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
        for (const auto &h : reply.headers)
            head += h.first + ": " + h.second + "\r\n";
        if (reply.endlessChunks) {
            guard->write(head + "Transfer-Encoding: chunked\r\n\r\n");
            sendChunksForever(guard);
            return;
        }
        // The full body size is announced even when less is sent: "hello" with truncateAt 2
        // promises 5 bytes and delivers "he".
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        head += "Connection: keep-alive\r\n\r\n";
        if (reply.truncateAt >= 0) {
            guard->write(head + reply.body.left(reply.truncateAt));
            if (reply.closeAfterTruncate)
                guard->disconnectFromHost();
            return;
        }
        if (reply.trickleMs > 0) {
            guard->write(head);
            trickle(guard, reply.body, reply.trickleMs);
            return;
        }
        guard->write(head + reply.body);
    };
    if (reply.delayMs > 0) {
        // The client may give up on a late reply: its connection closes before the answer.
        auto answered = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::disconnected, this, [this, request, answered] {
            if (!*answered)
                m_closedUnanswered.append(request);
        });
        QTimer::singleShot(reply.delayMs, socket, [send, answered] {
            *answered = true;
            // The flag is set before sending because a dropped reply aborts the socket inside
            // send(), and that disconnect must not count as the client giving up.
            send();
        });
    } else {
        send();
    }
}
