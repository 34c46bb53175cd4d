/*
 * Answers with the package values compiled in through macros, unless a test override kept in a
 * function-local static is set.
 */
#include "platform/package_info.h"
#include <QCoroTimer>
#include <QTimer>

namespace {
std::optional<PackageInfo> &testPackage()
{
    static std::optional<PackageInfo> info;
    return info;
}
} // namespace

PackageInfo PackageInfo::current()
{
    if (testPackage())
        return *testPackage();
    return {QStringLiteral(LMS_PACKAGE_NAME), QStringLiteral(LMS_VERSION), QStringLiteral(LMS_BUILD_NUMBER)};
}

void PackageInfo::setForTests(std::optional<PackageInfo> info)
{
    testPackage() = std::move(info);
}

QCoro::Task<PackageInfo> PackageInfo::query()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
    // The override is read after the wait, so one set while the timer was pending is the one
    // returned.
    co_return current();
}
