#pragma once
#include <QObject>
#include <QPointer>

class AuthState;

// Sends the student to sign-in when the session ends while a screen is shown: once the auth
// store reports "Failed", the stack is replaced by Route::SignInWithEmail and, unless the student
// signed out, the "Session Expired" dialog opens. It acts once, and not at all after the screen
// has left by another way.
// A quiet watcher opens no dialog, and leaves the stack alone when another watcher has just
// replaced it by sign-in (the profile page inside My Courses hears the same notification).
class SessionWatcher : public QObject
{
    Q_OBJECT
public:
    enum class Mode { ExpiredDialog, Quiet };

    // Watches on behalf of `screen` (its parent): replacing the stack destroys both.
    explicit SessionWatcher(QObject *screen, Mode mode = Mode::ExpiredDialog);

    // Replaces the stack by sign-in as this watcher's mode says (also for a session check
    // that failed without a notification).
    void sendToSignIn();
    // Leaves for sign-in without a dialog, by going back when a screen lies below this one
    // (the screen came from sign-in), otherwise by replacing the stack; once, like sendToSignIn.
    void backToSignIn();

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
    Mode m_mode;
    bool m_left = false;
};
