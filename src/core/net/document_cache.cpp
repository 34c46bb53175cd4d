/*
 * Keeps downloaded documents as files named after a hash of their address and hands out their
 * local paths. A fetch checks the address, answers from disk when it can, and otherwise downloads,
 * writes the file, stamps it as used and evicts older copies. The modification time of a file is
 * the only record of its use, so there is no separate index to keep in step. A generation counter
 * links clearing the cache to the downloads that are suspended at that moment.
 */
#include "net/document_cache.h"
#include "exceptions/request_abandoned_exception.h"
#include "net/api.h"
#include "net/session_files.h"
#include "utils/Logger.h"
#include "utils/address_policy.h"
#include "utils/app_config.h"
#include <QCryptographicHash>
#include <QDateTime>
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

// Bumped by clear(): a download that started before it is not kept.
int g_generation = 0;

// The last use of a copy is its modification time. Two uses in the same millisecond still get
// distinct times, so the eviction order is the order of use.
void markUsed(const QString &path)
{
    static qint64 lastStamp = 0;
    // With the last stamp at 5000, a clock reading 5000 gives 5001, and a clock set back to 4000
    // then gives 5002.
    lastStamp = std::max(QDateTime::currentMSecsSinceEpoch(), lastStamp + 1);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(lastStamp), QFileDevice::FileModificationTime);
}

// Removes the least recently used copies, never `keep`, until the folder fits the cap.
void evictBeyondCap(const QString &keep)
{
    // QDir::Time lists the newest first, so Reversed puts the oldest use at the front, where
    // eviction begins.
    const QFileInfoList copies =
        QDir(DocumentCache::folder()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo &copy : copies)
        total += copy.size();
    const qint64 cap = AppConfig::current().documentCacheMaxBytes;
    for (const QFileInfo &copy : copies) {
        if (total <= cap)
            break;
        if (copy.absoluteFilePath() == QFileInfo(keep).absoluteFilePath())
            continue;
        // Only a removal that worked lowers the total; otherwise the loop moves on to the next
        // oldest. With a cap of 100 and copies of 40, 50 and 30, dropping the first leaves 80 and
        // the loop stops.
        if (QFile::remove(copy.absoluteFilePath()))
            total -= copy.size();
    }
}
} // namespace

QString DocumentCache::folder()
{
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
    // The hex digest is a valid file name whatever characters the address holds.
    const QByteArray key = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder() + "/" + QString::fromLatin1(key);
}

void DocumentCache::forget(const QString &url)
{
    QFile::remove(pathFor(url));
}

void DocumentCache::clear()
{
    ++g_generation;
    QDir(folder()).removeRecursively();
}

std::optional<QString> DocumentCache::cached(const QString &url)
{
    const QString path = pathFor(url);
    if (!QFile::exists(path))
        return std::nullopt;
    markUsed(path);
    return path;
}

QCoro::Task<std::optional<QString>> DocumentCache::fetch(QString url)
{
    // This comes before the cache lookup, so a refused address gets no stored copy either.
    if (!AddressPolicy::mayFetch(QUrl(url))) {
        Logger::Log("DocumentCache", QStringLiteral("Download refused: the address may not be fetched"));
        co_return std::nullopt;
    }
    if (const std::optional<QString> copy = cached(url))
        co_return copy;
    const QString path = pathFor(url);
    // Taken before the co_await, because clear() can run while the download is suspended.
    const int generation = g_generation;
    try {
        const ApiReply reply = co_await APIHelper::getPlain(url);
        if (reply.status != 200) {
            Logger::Log("DocumentCache", "Download answered " + QString::number(reply.status));
            co_return std::nullopt;
        }
        if (generation != g_generation) {
            Logger::Log("DocumentCache", QStringLiteral("Download ended after sign-out, not kept"));
            co_return std::nullopt;
        }
        // Eviction spares the newest copy, so keeping this one would empty the rest of the cache
        // and still exceed the cap.
        if (reply.body.size() > AppConfig::current().documentCacheMaxBytes) {
            Logger::Log("DocumentCache", QStringLiteral("Document larger than the whole cache, not kept"));
            co_return std::nullopt;
        }
        QSaveFile file(path);
        // The order matters: the folder must exist before the open, and the permissions are
        // narrowed before any content is written. If a step fails, commit() is not reached and
        // QSaveFile discards its temporary file.
        const bool kept = SessionFiles::makePrivateFolder(folder()) && file.open(QIODevice::WriteOnly)
            && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) && file.write(reply.body) == reply.body.size()
            && file.commit();
        if (!kept) {
            Logger::Log("DocumentCache", "Could not keep " + path);
            co_return std::nullopt;
        }
        markUsed(path);
        evictBeyondCap(path);
        co_return path;
    } catch (const RequestAbandonedException &) {
        co_return std::nullopt; // the viewer that asked has closed
    } catch (const std::exception &e) {
        Logger::Log("DocumentCache", QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}
