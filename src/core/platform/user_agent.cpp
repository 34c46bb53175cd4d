/*
 * Gathers the hints in one coroutine: the app version has to be awaited, the rest is read from
 * QSysInfo at once.
 */
#include "platform/user_agent.h"
#include "platform/package_info.h"
#include "utils/device_platform.h"
#include <QSysInfo>

QCoro::Task<UserAgentHints> UserAgentHints::query()
{
    const PackageInfo info = co_await PackageInfo::query();
    // The values are matched to the struct's fields by position, so both orders must change
    // together.
    co_return UserAgentHints{"Quillbrook",
                             info.version,
                             DevicePlatform::isIOS() ? "iOS" : "Android",
                             QSysInfo::productVersion(),
                             QSysInfo::productType(),
                             QSysInfo::machineHostName(),
                             QSysInfo::currentCpuArchitecture()};
}
