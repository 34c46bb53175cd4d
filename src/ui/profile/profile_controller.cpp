#include "profile/profile_controller.h"
#include "components/session_watcher.h"
#include "content/saved_material_action.h"
#include "profile/system_parameters_loader.h"
#include "router/navigator.h"
#include "router/route_generator.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "store/store_registry.h"
#include "utils/guarded.h"

ProfileController::ProfileController(QObject *parent)
    : ScreenController(parent),
      m_session(new SessionWatcher(this, SessionWatcher::Mode::Quiet)),
      m_parameters(new SystemParametersLoader(this))
{
    connect(m_parameters, &SystemParametersLoader::loaded, this, &ScreenController::changed);
    connect(m_session, &SessionWatcher::sessionChanged, this, &ProfileController::takeUser);
}

QString ProfileController::fullName() const
{
    return m_user.firstName.value_or(QString()) + ' ' + m_user.lastName.value_or(QString());
}

QString ProfileController::email() const
{
    return m_user.email.value_or(QString());
}

QString ProfileController::qrText() const
{
    return m_user.id.value_or(QStringLiteral("null"));
}

QString ProfileController::pictureUrl() const
{
    return m_user.profilePicture.value_or(QString());
}

QString ProfileController::supportTicketsLabel() const
{
    const std::optional<SystemParameters> &parameters = m_parameters->parameters();
    if (parameters && parameters->supportTicketsMenuLabel)
        return *parameters->supportTicketsMenuLabel;
    return tr("Support Tickets");
}

bool ProfileController::showPrivacyPolicy() const
{
    const std::optional<SystemParameters> &parameters = m_parameters->parameters();
    return parameters && parameters->privacyPolicyUrl.has_value();
}

bool ProfileController::parametersLoaded() const
{
    return m_parameters->parameters().has_value();
}

QStringList ProfileController::menuLabels() const
{
    QStringList labels{tr("Edit Your Profile"), supportTicketsLabel()};
    if (showPrivacyPolicy())
        labels << tr("Privacy Policy");
    labels << tr("Settings") << tr("Logout");
    return labels;
}

void ProfileController::onStart()
{
    m_auth = StoreRegistry::instance().authState();
    m_parameters->load();
    m_session->watch();
    checkSession();
}

QCoro::Task<void> ProfileController::checkSession()
{
    QPointer<AuthState> auth = m_auth;
    if (!auth)
        co_return;
    const bool signedIn = co_await guarded(this, [&] { return auth->checkIsAuthenticated(); });
    if (!auth)
        co_return;
    if (!signedIn && auth->status() == Status::Failed)
        m_session->sendToSignIn();
}

void ProfileController::takeUser()
{
    if (!m_auth || !m_auth->user())
        return;
    m_user = *m_auth->user();
    emit changed();
}

void ProfileController::editProfile()
{
    Navigator::instance()->pushNamed(Route::EditProfile);
}

void ProfileController::openSupportTickets()
{
    Navigator::instance()->pushNamed(Route::SupportTicket);
}

void ProfileController::openPrivacyPolicy()
{
    Navigator::instance()->pushNamed(Route::PrivacyPolicy);
}

void ProfileController::openSettings()
{
    Navigator::instance()->pushNamed(Route::Setting);
}

void ProfileController::logout()
{
    if (!m_auth)
        return;
    m_auth->logout(AuthState::SessionEnd::SignedOut);
    // Listeners hear the store again whatever the sign-out has reached by now.
    if (m_auth)
        m_auth->notifyListeners();
}

QString ProfileController::signOutWarning() const
{
    return ::signOutWarning();
}

void ProfileController::openDownloads()
{
    Navigator::instance()->pushNamed(Route::Downloads);
}
