#pragma once
#include <QObject>
#include <QPointer>

class AuthState;

// Sends the student to sign-in when the session ends while a screen is shown: once the auth
// store reports "Failed", the stack is replaced by "/signinwithemail" and the "Session Expired"
// dialog opens. It acts once, and not at all after the screen has left by another way.
class SessionWatcher : public QObject
{
    Q_OBJECT
public:
    // Watches on behalf of `screen` (its parent): replacing the stack destroys both.
    explicit SessionWatcher(QObject *screen);

    void watch();
    // The screen has sent the student elsewhere: the watcher no longer acts.
    void markLeft() { m_left = true; }
    bool hasLeft() const { return m_left; }

signals:
    // The auth store changed and the session is still on (screens re-read what they show).
    void sessionChanged();

private:
    void onAuthChanged();

    QPointer<AuthState> m_auth;
    bool m_left = false;
};
