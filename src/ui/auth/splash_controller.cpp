/*
 * Decides where the app goes after launch, one step after another: parameters, theme colours,
 * version check, session. The package information is queried separately from the constructor, and
 * run() waits for it only when a mobile version is required. A version mismatch ends the flow with
 * the prompt showing; otherwise it leads to sign-in, or to the pending form or My Courses.
 */
#include "auth/splash_controller.h"
#include "auth/post_sign_in.h"
#include "components/url_launcher.h"
#include "models/system_parameters_model.h"
#include "platform/preference_store.h"
#include "router/navigator.h"
#include "store/auth.module.h"
#include "store/settings.module.h"
#include "store/store_registry.h"
#include "store/system_parameters.module.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"
#include <QCoroSignal>
#include <QPointer>

SplashController::SplashController(QObject *parent) : ScreenController(parent)
{
    // The controller is passed as a parameter and not captured: the lambda object is gone after
    // this statement, while the coroutine keeps its own copy of its parameters across a co_await.
    [](SplashController *self) -> QCoro::Task<void> {
        const PackageInfo info = co_await guarded(self, [] { return PackageInfo::query(); });
        // Stored before the signal, because run() reads it once the signal wakes it.
        self->m_packageInfo = info;
        emit self->packageInfoArrived();
        emit self->changed();
    }(this);
}

QString SplashController::updatePromptText() const
{
    return DevicePlatform::isAndroid() ? tr("Kindly update your application to latest from playstore.")
                                       : tr("Kindly update your application to latest from appstore.");
}

QCoro::Task<void> SplashController::run()
{
    StoreRegistry &registry = StoreRegistry::instance();
    QPointer<AuthState> auth = registry.authState();
    QPointer<SettingsState> settings = registry.settingsState();
    SystemParameterState *parameters = registry.systemParameterState();

    co_await guarded(this, [parameters] { return parameters->resetSystemParameters(); });
    const SystemParameters record =
        co_await guarded(this, [parameters] { return parameters->fetchSystemParameters(); });
    PreferenceStore *preferences = co_await guarded(this, [] { return PreferenceStore::getInstance(); });
    const std::pair<const char *, const char *> colours[] = {{"PrimaryColor", "primaryColor"},
                                                             {"SecondaryColor", "secondaryColor"}};
    // Each colour stands alone: one that is absent or not a string leaves its stored preference as
    // it was, and the theme is checked again after each one written.
    for (const auto &[member, key] : colours) {
        if (record.theme && record.theme->is_object() && record.theme->contains(member)
            && (*record.theme)[member].is_string()) {
            preferences->setString(key, toQ((*record.theme)[member].get<std::string>()));
            if (settings)
                settings->checkTheme();
        }
    }

    if (DevicePlatform::isMobile()) {
        const auto &required = DevicePlatform::isAndroid() ? record.androidAppVersion : record.iosAppVersion;
        if (required) {
            // If the query has already finished, the signal has been sent and will not come again,
            // so waiting for it here would never end.
            if (!m_packageInfo)
                co_await guarded(this, [this] { return qCoro(this, &SplashController::packageInfoArrived); });
            // The texts are compared for equality, not order: a required 2.1.0 stops both 2.0.0
            // and 2.2.0.
            if (*required != m_packageInfo->version) {
                m_updateUrl = DevicePlatform::isAndroid() ? record.androidAppUpdateUrl : record.iosAppUpdateUrl;
                m_updateShown = true;
                emit changed();
                co_return;
            }
        }
    }

    const bool signedIn = auth && co_await guarded(this, [&] { return auth->checkIsAuthenticated(); });
    if (!signedIn) {
        Navigator::instance()->pushNamedAndRemoveAll(Route::SignInWithEmail);
        co_return;
    }
    co_await openPendingFormOrCourses(this);
}

void SplashController::openUpdate()
{
    if (canUpdate())
        UrlLauncher::open(*m_updateUrl);
}
