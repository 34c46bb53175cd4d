#pragma once
#include <QString>

// Names the platform once, from the "platform" setting (the build target by default).
class DevicePlatform
{
public:
    // "android", "ios" or "desktop_web" (every desktop platform).
    static QString CurrentPlatform();
    // The platform setting itself: android, ios, macos, windows or linux.
    static QString name();
    static bool isAndroid() { return name() == "android"; }
    static bool isIOS() { return name() == "ios"; }
    static bool isMobile() { return isAndroid() || isIOS(); }
    static bool isMacOS() { return name() == "macos"; }
    static bool isWindows() { return name() == "windows"; }
};
