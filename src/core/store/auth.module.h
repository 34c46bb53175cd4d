#pragma once
#include "store/base_state.h"
#include <QCoroTask>

// Sign-in state of the student.
class AuthState : public BaseState
{
    Q_OBJECT
public:
    explicit AuthState(QObject *parent = nullptr) : BaseState(QString(), parent) {}

    // Clears the preference store but for "device_token", sets "Failed" and notifies.
    QCoro::Task<void> logout();
};
