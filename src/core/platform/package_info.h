#pragma once
#include <QCoroTask>
#include <QString>
#include <optional>

// The application's package information, taken from the build.
struct PackageInfo
{
    QString packageName;
    QString version;
    QString buildNumber;

    static PackageInfo current();
    // Answers on a later turn of the event loop, as the platform query does on mobile.
    static QCoro::Task<PackageInfo> query();
    // Tests stand in another package (a version to show); nullopt goes back to the build's.
    static void setForTests(std::optional<PackageInfo> info);
};
