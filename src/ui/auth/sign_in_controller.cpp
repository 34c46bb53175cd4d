/*
 * Starts two coroutines that do not wait for each other, one for the device identifier and one for
 * the parameters and session check; after that, notifications from the shared AuthState drive the
 * screen. login() only hands the credentials to that store, and the outcome comes back through
 * onAuthChanged, which compares it with the status seen before and shows a message or routes. A
 * confirmed session goes to routeAfterSignIn, which cuts the connection before the next screen
 * opens.
 */
#include "auth/sign_in_controller.h"
#include "auth/post_sign_in.h"
#include "components/toaster.h"
#include "platform/device_id.h"
#include "platform/preference_store.h"
#include "router/navigator.h"
#include "router/route_generator.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "store/store_registry.h"
#include "store/system_parameters.module.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"

SignInController::SignInController(QObject *parent) : ScreenController(parent)
{}

bool SignInController::authenticating() const
{
    return m_auth && m_auth->status() == Status::Authenticating;
}

void SignInController::onStart()
{
    storeDeviceIdentifier();
    m_auth = StoreRegistry::instance().authState();
    loadParametersThenResume();
    connect(m_auth, &AuthState::changed, this, [this] { onAuthChanged(); });
}

QCoro::Task<void> SignInController::storeDeviceIdentifier()
{
    PreferenceStore *preferences = co_await guarded(this, [] { return PreferenceStore::getInstance(); });
    QString id;
    try {
        id = co_await guarded(this, [] { return platformDeviceIdentifier(); });
    } catch (...) {
        // A failed lookup carries on as an empty identifier, which is published and stored like
        // any other.
        id.clear();
    }
    m_deviceId = id;
    emit changed();
    preferences->setString("device_token", id);
}

QCoro::Task<void> SignInController::loadParametersThenResume()
{
    const SystemParameters parameters = co_await guarded(
        this, [] { return StoreRegistry::instance().systemParameterState()->fetchSystemParameters(); });
    m_parameters = parameters;
    emit changed();
    QPointer<AuthState> auth = StoreRegistry::instance().authState();
    const bool signedIn = co_await guarded(this, [&] { return auth->checkIsAuthenticated(); });
    // Without a session, credentials the store still keeps are used for another sign-in. An entry
    // that is absent or not a string is replaced by its fallback text, and the attempt goes ahead.
    if (!signedIn && auth && !auth->temporary().empty()) {
        const Json &kept = auth->temporary();
        auto text = [&](const char *key, const char *fallback) {
            return kept.contains(key) && kept[key].is_string() ? toQ(kept[key].get<std::string>()) : QString(fallback);
        };
        auth->login(text("email", "No Email"), text("password", "No Password"));
    }
}

QCoro::Task<void> SignInController::onAuthChanged()
{
    const QString status = m_auth ? m_auth->status() : QString();
    // The store also notifies for the code screens above this one (their code requests), and
    // the session check sets "Failed" without a notification: a refusal is acted on only as
    // the end of a sign-in, which always passes "Authenticating" first; a session once.
    const QString previous = m_seenStatus;
    // Recorded ahead of the early return, so that notifications which are not acted on still count
    // as the previous status.
    m_seenStatus = status;
    // Authenticating then Failed acts; a second Failed finds Failed before it and only refreshes
    // the bindings. Authenticated needs no Authenticating first, only a different status before
    // it.
    const bool act = status == Status::Authenticated ? previous != status : previous == Status::Authenticating;
    if (!act) {
        emit changed();
        co_return;
    }
    if (status == Status::Failed || status == Status::DeviceLimitExceeded)
        CustomToast::ShowMessage(m_auth->hasMessage() ? m_auth->message() : tr("Some error occurred"));
    // The message above is shown for this status too; the typed login name goes along as the
    // route's argument.
    if (status == Status::DeviceLimitExceeded)
        Navigator::instance()->pushNamed(Route::DevicesList, m_loginName);
    if (status == Status::Authenticated)
        co_await guarded(this, [this] { return routeAfterSignIn(); });
    if (status == Status::EmailNotVerified || status == Status::PhoneNotVerified)
        Navigator::instance()->pushNamedAndRemoveAll(Route::UserVerification);
    emit changed();
}

QCoro::Task<void> SignInController::routeAfterSignIn()
{
    // This screen is being left: later notifications (the next screen's own session checks)
    // must not route a second time.
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    // Keeps busy() true while the next screen is being prepared, although the status is no longer
    // Authenticating.
    m_navigating = true;
    emit changed();
    co_await openPendingFormOrCourses(this);
}

void SignInController::login()
{
    if (m_loginName.isEmpty() || m_password.isEmpty()) {
        CustomToast::ShowMessage(tr("Fields must not be empty"));
        return;
    }
    if (m_auth)
        m_auth->login(m_loginName, m_password);
}

void SignInController::forgotPassword()
{
    Navigator::instance()->pushNamed(Route::ForgetPassword);
}

void SignInController::openPrivacyPolicy()
{
    if (DevicePlatform::isMacOS()) {
        // On macOS the call has no effect until parameters with a policy address have arrived.
        if (m_parameters && m_parameters->privacyPolicyUrl)
            emit webViewSheetRequested(*m_parameters->privacyPolicyUrl);
        return;
    }
    Navigator::instance()->pushNamed(Route::PrivacyPolicy);
}
