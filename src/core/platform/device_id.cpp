/*
 * Hashes the machine id behind an app-specific prefix and keeps 32 of the 64 hex digits, without
 * waiting for anything.
 */
#include "platform/device_id.h"
#include <QCryptographicHash>
#include <QSysInfo>

QCoro::Task<QString> platformDeviceIdentifier()
{
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty())
        co_return QString();
    co_return QString::fromLatin1(
        QCryptographicHash::hash("quillbrook-lms:" + machine, QCryptographicHash::Sha256).toHex().left(32));
}
