/*
 * The policy check comes before either opener. A replacement opener gets the caller's string as it
 * was, the desktop the QUrl parsed from it; setting nullptr brings the desktop back.
 */
#include "components/url_launcher.h"
#include "utils/Logger.h"
#include "utils/address_policy.h"
#include <QDesktopServices>
#include <QUrl>

namespace {
bool (*g_opener)(const QString &) = nullptr;
}

bool UrlLauncher::open(const QString &url)
{
    const QUrl address(url);
    if (!AddressPolicy::mayOpen(address)) {
        qCDebug(lcLms) << "UrlLauncher: an address that may not be opened was refused";
        return false;
    }
    if (g_opener)
        return g_opener(url);
    return QDesktopServices::openUrl(address);
}

void UrlLauncher::setOpenerForTests(bool (*opener)(const QString &))
{
    g_opener = opener;
}
