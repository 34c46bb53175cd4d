#pragma once
#include <QString>

// Opens an address outside the app (browser or store). Only an address the address policy lets
// the app open reaches the desktop; any other is refused (false), as an address the desktop
// could not open. Tests replace the opener, which then sees only the admitted addresses.
namespace UrlLauncher {
bool open(const QString &url);
void setOpenerForTests(bool (*opener)(const QString &));
} // namespace UrlLauncher
