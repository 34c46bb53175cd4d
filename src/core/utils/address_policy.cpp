/*
 * Decides which addresses may be opened, fetched or given credentials. Remote addresses are judged
 * by scheme, host and user-info, local ones by their resolved place on disk and their suffix. The
 * folder of saved materials is shared state that must be set before files in it are accepted;
 * while it is empty, only the app's own folder counts.
 */
#include "utils/address_policy.h"
#include "utils/app_config.h"
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>

namespace AddressPolicy {

namespace {
// The kinds of file the desktop may be handed from ownFilesFolder(), by suffix.
const QStringList &ownFileTypes()
{
    static const QStringList types{QStringLiteral("ics")};
    return types;
}

// The kinds of saved material the desktop may be handed, by suffix.
const QStringList &savedFileTypes()
{
    static const QStringList types{"pdf", "doc", "docx", "ppt", "pptx", "xls", "xlsx", "odt", "odp", "ods", "txt"};
    return types;
}

QString &savedFolder()
{
    static QString folder;
    return folder;
}
} // namespace

bool isLoopbackHost(const QString &host)
{
    if (host.compare("localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isSafeRemote(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "https")
        return true;
    return scheme == "http" && isLoopbackHost(url.host());
}

QString ownFilesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/own-files");
}

bool isOwnFile(const QUrl &url)
{
    if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    const QFileInfo file(url.toLocalFile());
    const QString folder = QFileInfo(ownFilesFolder()).canonicalFilePath();
    // The canonical path has links resolved and is empty for a missing file, which the isFile()
    // test then rejects.
    const QFileInfo target(file.canonicalFilePath());
    if (!target.isFile())
        return false;
    // Both names must carry a listed suffix: a link "plan.ics" to "plan.sh" fails on its target.
    // The comparison is exact here, so "ICS" is refused, while saved materials are compared in
    // lower case.
    if (!folder.isEmpty() && target.absolutePath() == folder)
        return ownFileTypes().contains(target.suffix()) && ownFileTypes().contains(file.suffix());
    const QString saved = savedFolder().isEmpty() ? QString() : QFileInfo(savedFolder()).canonicalFilePath();
    return !saved.isEmpty() && target.absolutePath() == saved && savedFileTypes().contains(target.suffix().toLower())
        && savedFileTypes().contains(file.suffix().toLower());
}

QString savedFilesFolder()
{
    return savedFolder();
}

void setSavedFilesFolder(const QString &folder)
{
    savedFolder() = folder;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    const int defaultPort = scheme == "https" ? 443 : 80;
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort) == b.port(defaultPort);
}

bool isApiOrigin(const QUrl &url)
{
    return sameOrigin(QUrl(AppConfig::current().apiBaseUrl), url);
}

} // namespace AddressPolicy
