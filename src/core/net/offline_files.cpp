#include "net/offline_files.h"
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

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
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/saved");
}

void OfflineFiles::setRootForTests(const QString &folder)
{
    rootOverride() = folder;
}

QString OfflineFiles::studentFolder(const QString &studentId)
{
    const QByteArray key = QCryptographicHash::hash(studentId.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return root() + "/" + QString::fromLatin1(key);
}

void OfflineFiles::clear()
{
    QDir(root()).removeRecursively();
}
