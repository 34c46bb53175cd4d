#include "utils/address_policy.h"
#include "utils/app_config.h"
#include <QHostAddress>

namespace AddressPolicy {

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
