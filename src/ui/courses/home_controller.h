#pragma once
#include "components/screen_controller.h"
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>

class AuthState;

// The welcome screen. It checks the stored sign-in with an auth store of its own (not the
// shared one); without one it signs out and keeps waiting.
class HomeController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY changed)
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
public:
    explicit HomeController(QObject *parent = nullptr);

    bool authenticated() const;
    // First name, a space, last name; a missing part is empty.
    QString userName() const;
    // The screen's own auth store.
    AuthState *authState() const;

protected:
    void onStart() override { check(); }

private:
    QCoro::Task<void> check();

    QPointer<AuthState> m_auth;
};
