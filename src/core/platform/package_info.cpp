#include "platform/package_info.h"
#include <QCoroTimer>
#include <QTimer>

PackageInfo PackageInfo::current()
{
    return {QStringLiteral(LMS_PACKAGE_NAME), QStringLiteral(LMS_VERSION), QStringLiteral(LMS_BUILD_NUMBER)};
}

QCoro::Task<PackageInfo> PackageInfo::query()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
    co_return current();
}
