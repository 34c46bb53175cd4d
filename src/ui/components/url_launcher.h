#pragma once
#include <QString>

// Opens an address outside the app (browser or store). Tests replace the opener.
namespace UrlLauncher {
bool open(const QString &url);
void setOpenerForTests(bool (*opener)(const QString &));
} // namespace UrlLauncher
