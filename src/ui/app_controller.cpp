#include "app_controller.h"
#include "router/navigator.h"
#include "store/settings.module.h"
#include "store/store_registry.h"
#include "theme/theme.h"
#include "utils/guarded.h"
#include <QCoroTask>

AppController *AppController::instance()
{
    static AppController *controller = new AppController;
    return controller;
}

AppController *AppController::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void AppController::start()
{
    SettingsState *settings = StoreRegistry::instance().settingsState();
    Theme::instance()->follow(settings);
    [](SettingsState *settings) -> QCoro::Task<void> {
        const std::optional<bool> dark = co_await guarded(settings, [settings] { return settings->checkTheme(); });
        if (!dark)
            co_await settings->switchToDarkTheme(false);
    }(settings);
    Navigator::instance()->pushNamedAndRemoveAll(initialRoute());
}
