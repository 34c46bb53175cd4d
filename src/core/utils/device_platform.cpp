/*
 * Reads the platform setting anew at each call, takes an empty one as linux, and reports all but
 * android and ios as desktop_web.
 */
#include "utils/device_platform.h"
#include "utils/app_config.h"

QString DevicePlatform::name()
{
    const QString p = AppConfig::current().platform;
    return p.isEmpty() ? QStringLiteral("linux") : p;
}

QString DevicePlatform::CurrentPlatform()
{
    if (isAndroid())
        return "android";
    if (isIOS())
        return "ios";
    return "desktop_web";
}
