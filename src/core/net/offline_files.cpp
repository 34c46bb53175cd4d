/*
 * Derives the folder for saved materials and deletes it. Each path is built from root(), so an
 * override moves studentFolder() and clear() together.
 */
#include "net/offline_files.h"
#include "platform/preference_store.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {
QString &rootOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString OfflineFiles::root()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    // Beside the preferences: the app's data folder, or $LMS_DATA_DIR for an isolated run.
    return QFileInfo(PreferenceStore::defaultFilePath()).absolutePath() + QStringLiteral("/saved");
}

void OfflineFiles::setRootForTests(const QString &folder)
{
    rootOverride() = folder;
}

QString OfflineFiles::studentFolder(const QString &studentId)
{
    // The digest's first 32 of 64 hex digits name the folder, so characters such as "/" in an id
    // never reach the path.
    const QByteArray key = QCryptographicHash::hash(studentId.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return root() + "/" + QString::fromLatin1(key);
}

void OfflineFiles::clear()
{
    QDir(root()).removeRecursively();
}
