#pragma once
// For the end-to-end tests, which link the demo server and drive real screens against it.
#include "demo_server.h"
#include "net/api.h"
#include "quick_items.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include "utils/app_config.h"
#include <QTest>
#include <memory>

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

// Starts an in-process demo server (console off) on a free port, points the app at it with a
// fresh TestEnv on `platform`, and gives it the server's keys. False when it cannot listen.
inline bool startDemo(std::unique_ptr<demo::DemoServer> &server, std::unique_ptr<TestEnv> &env,
                      const QString &platform = "linux")
{
    demo::DemoSettings settings;
    settings.echo = false;
    server = std::make_unique<demo::DemoServer>(settings);
    if (!server->listen())
        return false;
    env = std::make_unique<TestEnv>(server->baseUrl(), platform);
    useDemoKeys(settings);
    return true;
}

// Signs the app in as a demo account; true when the session is authenticated.
inline bool signInToDemo(const QString &user, const QString &password = "demo1234")
{
    AuthState *auth = StoreRegistry::instance().authState();
    awaitTask(auth->login(user, password));
    return auth->status() == Status::Authenticated;
}

// A mouse click at the middle of `item`, as a student taps it.
inline void tap(ScreenHost &host, QQuickItem *item)
{
    QTest::mouseClick(&host.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}
