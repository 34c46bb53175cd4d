/*
 * Lets a second start reach the first through a local socket whose name both work out from the
 * data folder. The listening side reads one fixed request per connection, emits showRequested()
 * when it matches, and hangs up. The asking side is synchronous and needs no object or event loop.
 */
#include "platform/instance_channel.h"
#include "utils/Logger.h"
#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace {
const QByteArray kShow = "show\n";
}

InstanceChannel::InstanceChannel(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_name(socketName(dataFolder))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto readRequest = [this, socket] {
                // A request is the five bytes "show\n"; with fewer, the next readyRead tries
                // again.
                if (socket->bytesAvailable() < kShow.size())
                    return;
                if (socket->read(kShow.size()) == kShow)
                    emit showRequested();
                socket->disconnectFromServer();
            };
            connect(socket, &QLocalSocket::readyRead, this, readRequest);
            // Bytes that arrived before readyRead was connected would otherwise go unnoticed.
            readRequest();
        }
    });
}

QString InstanceChannel::socketName(const QString &dataFolder)
{
    // Made absolute so that a relative and an absolute spelling of the folder give the same name.
    const QByteArray folder = QDir(dataFolder).absolutePath().toUtf8();
    const QString name =
        "quillbrook-lms-" + QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

bool InstanceChannel::listen()
{
    // Only the holder of the folder's lock listens, so a socket left by a crashed run can go.
    QLocalServer::removeServer(m_name);
    // The option has to be set before listen(), which creates the socket with it.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name)) {
        qCDebug(lcLms) << "Instance channel: cannot listen:" << m_server.errorString();
        return false;
    }
    return true;
}

bool InstanceChannel::askRunningToShow(const QString &dataFolder)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(dataFolder));
    // Blocks the caller for up to a second here and up to another for the write.
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kShow);
    // True means the request was written, not that a window was shown.
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}
