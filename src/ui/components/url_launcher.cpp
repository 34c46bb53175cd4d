#include "components/url_launcher.h"
#include <QDesktopServices>
#include <QUrl>

namespace {
bool (*g_opener)(const QString &) = nullptr;
}

bool UrlLauncher::open(const QString &url)
{
    if (g_opener)
        return g_opener(url);
    return QDesktopServices::openUrl(QUrl(url));
}

void UrlLauncher::setOpenerForTests(bool (*opener)(const QString &))
{
    g_opener = opener;
}
