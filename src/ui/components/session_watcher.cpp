/*
 * Reacts to auth store changes by leaving for sign-in at most once per watcher. watch() connects
 * to the store, a failed status leads from onAuthChanged() to sendToSignIn(), and any other status
 * is passed on as sessionChanged(). The ways out share m_left, which is set before navigating, so
 * a notification that arrives during the navigation is ignored.
 */
#include "components/session_watcher.h"
#include "components/dialog_host.h"
#include "router/navigator.h"
#include "store/auth.module.h"
#include "store/store_registry.h"

SessionWatcher::SessionWatcher(QObject *screen, Mode mode) : QObject(screen), m_mode(mode)
{}

void SessionWatcher::watch()
{
    // A second call would otherwise connect again and deliver each change twice.
    if (m_auth)
        return;
    m_auth = StoreRegistry::instance().authState();
    connect(m_auth, &AuthState::changed, this, &SessionWatcher::onAuthChanged);
}

void SessionWatcher::onAuthChanged()
{
    if (m_left || !m_auth)
        return;
    if (m_auth->status() != Status::Failed) {
        emit sessionChanged();
        return;
    }
    sendToSignIn();
}

void SessionWatcher::sendToSignIn()
{
    if (m_left)
        return;
    m_left = true;
    Navigator *navigator = Navigator::instance();
    if (m_mode == Mode::Quiet) {
        if (navigator->depth() == 1 && navigator->currentRoute() == Route::SignInWithEmail)
            return;
        navigator->pushNamedAndRemoveAll(Route::SignInWithEmail);
        return;
    }
    // A student who signed out is not told that the session expired.
    const bool expired = !m_auth || m_auth->sessionEnd() == AuthState::SessionEnd::Expired;
    // Replacing the stack destroys the screen and this watcher: nothing of either is touched after.
    navigator->pushNamedAndRemoveAll(Route::SignInWithEmail);
    // `expired` was copied to a local before the navigation, and tr() is static, so neither needs
    // the destroyed watcher.
    if (expired)
        DialogHost::instance()->show(tr("Session Expired"), tr("Please login again"), tr("Ok"));
}

void SessionWatcher::backToSignIn()
{
    if (m_left)
        return;
    m_left = true;
    Navigator *navigator = Navigator::instance();
    if (navigator->depth() > 1)
        navigator->pop();
    else
        navigator->pushNamedAndRemoveAll(Route::SignInWithEmail);
}
