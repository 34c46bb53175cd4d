/*
 * Fetches the system parameters once at start, then creates the extra-field controller whose
 * existence makes the form ready. A failed fetch is logged and leaves the parameters empty, but
 * the form still opens.
 */
#include "auth/register_controller.h"
#include "components/toaster.h"
#include "router/navigator.h"
#include "store/system_parameters.module.h"
#include "utils/Logger.h"
#include "utils/guarded.h"

RegisterController::RegisterController(QObject *parent) : ScreenController(parent)
{}

QString RegisterController::signUpMessage()
{
    return tr("Accounts are created by your institution. Please sign in with the details they gave you.");
}

QCoro::Task<void> RegisterController::load()
{
    // A parameter store of the screen's own, not the shared one.
    m_parameterState = new SystemParameterState(this);
    std::optional<SystemParameters> parameters;
    try {
        parameters = co_await guarded(this, [this] { return m_parameterState->fetchSystemParameters(); });
    } catch (const std::exception &e) {
        Logger::Log("Register.fetchSystemParameters", QString::fromUtf8(e.what()));
    }
    m_parameters = parameters;
    // Created after the fetch has ended: ready() turns true with this pointer, so whoever waits
    // for it finds m_parameters already settled.
    m_extraFields = new RegistrationExtraFieldGeneratorController({}, this);
    emit changed();
}

void RegisterController::signUp()
{
    CustomToast::ShowMessage(signUpMessage());
}

void RegisterController::loginHere()
{
    Navigator::instance()->pushNamed(Route::SignInWithEmail);
}
