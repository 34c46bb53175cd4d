#pragma once
// For the end-to-end tests, which link the demo server.
#include "demo_server.h"
#include "utils/api.h"
#include "utils/app_config.h"

// Gives the app the keys the in-process demo server expects (after TestEnv has pointed the app
// at it), so that system, platform and sign-in calls are accepted.
inline void useDemoKeys(const demo::DemoSettings &settings)
{
    AppConfig config = AppConfig::current();
    config.systemAccessToken = settings.systemAccessToken;
    config.androidAppKey = settings.androidAppKey;
    config.iosAppKey = settings.iosAppKey;
    config.macosAppKey = settings.macosAppKey;
    config.windowsAppKey = settings.windowsAppKey;
    AppConfig::setCurrent(config);
    APIHelper::reset();
}
