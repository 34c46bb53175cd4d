/*
 * Checks the sign-in when the welcome screen starts and signs out when it does not hold. Changes
 * in the auth store are forwarded as the controller's own signal, so bindings read the status and
 * name again.
 */
#include "courses/home_controller.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "utils/guarded.h"

HomeController::HomeController(QObject *parent) : ScreenController(parent), m_auth(new AuthState(this))
{
    connect(m_auth, &BaseState::changed, this, &ScreenController::changed);
}

bool HomeController::authenticated() const
{
    return m_auth && m_auth->status() == Status::Authenticated;
}

QString HomeController::userName() const
{
    if (!m_auth || !m_auth->user())
        return QString();
    const UserModel &user = *m_auth->user();
    return user.firstName.value_or(QString()) + u' ' + user.lastName.value_or(QString());
}

QCoro::Task<void> HomeController::check()
{
    QPointer<AuthState> auth = m_auth;
    const bool signedIn = co_await guarded(this, [&] { return auth->checkIsAuthenticated(); });
    // The store is a child of this controller, so a null pointer here also covers a controller
    // destroyed during the wait.
    if (!auth)
        co_return;
    if (!signedIn)
        co_await guarded(this, [&] { return auth->logout(); });
    emit changed();
}

AuthState *HomeController::authState() const
{
    return m_auth;
}
