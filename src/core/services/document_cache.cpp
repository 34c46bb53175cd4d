/*
 * Maps each address to a file name and downloads only when that file is missing. A copy has no
 * expiry here: fetch() keeps returning it until forget() removes it or the cache folder is
 * emptied. Failures of the download or the disk are logged and end as nothing.
 */
#include "services/document_cache.h"
#include "utils/Logger.h"
#include "utils/api.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString DocumentCache::folder()
{
    // An empty override means the normal folder, so setting an empty string restores it.
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/documents";
}

void DocumentCache::setFolderForTests(const QString &folder)
{
    folderOverride() = folder;
}

QString DocumentCache::pathFor(const QString &url)
{
    // The hash gives 64 hex digits whatever the address contains, so slashes and long queries
    // cannot break the file name. Addresses that differ in one character get separate copies.
    const QByteArray key = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder() + "/" + QString::fromLatin1(key);
}

void DocumentCache::forget(const QString &url)
{
    QFile::remove(pathFor(url));
}

std::optional<QString> DocumentCache::cached(const QString &url)
{
    const QString path = pathFor(url);
    if (QFile::exists(path))
        return path;
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> DocumentCache::fetch(QString url)
{
    if (const std::optional<QString> copy = cached(url))
        co_return copy;
    const QString path = pathFor(url);
    try {
        const ApiReply reply = co_await APIHelper::getPlain(url);
        if (reply.status != 200) {
            Logger::Log("DocumentCache", "Download answered " + QString::number(reply.status));
            co_return std::nullopt;
        }
        // QSaveFile does not create folders, so this has to come before open().
        QDir().mkpath(folder());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size() || !file.commit()) {
            Logger::Log("DocumentCache", "Could not keep " + path);
            co_return std::nullopt;
        }
        co_return path;
    } catch (const std::exception &e) {
        Logger::Log("DocumentCache", QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}
