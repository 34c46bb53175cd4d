/*
 * Keeps a process-wide list of callbacks that clear() runs in the order they were added, after the
 * document cache.
 */
#include "net/session_files.h"
#include "net/document_cache.h"
#include "net/offline_files.h"
#include <QDir>
#include <QFile>
#include <QList>

namespace {
QList<std::function<void()>> &caches()
{
    static QList<std::function<void()>> list;
    return list;
}
} // namespace

bool SessionFiles::makePrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void SessionFiles::addCache(std::function<void()> clearCache)
{
    // Entries are never taken out, so whatever a callback captures must stay valid until the last
    // clear().
    caches().append(std::move(clearCache));
}

void SessionFiles::clear()
{
    DocumentCache::clear();
    for (const auto &clearCache : caches())
        clearCache();
    OfflineFiles::clear();
}
