#pragma once
#include "components/screen_controller.h"
#include "forms/extra_field_controller.h"
#include "models/system_parameters_model.h"
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <optional>

class SystemParameterState;

// The registration form. The backend has no registration request: what is typed stays in the
// boxes, "Sign Up" tells the student that their institution creates accounts, and "Login Here"
// opens the sign-in screen.
class RegisterController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
public:
    explicit RegisterController(QObject *parent = nullptr);

    bool ready() const { return m_extraFields != nullptr; }
    const std::optional<SystemParameters> &systemParameters() const { return m_parameters; }
    RegistrationExtraFieldGeneratorController *extraFields() const { return m_extraFields; }

    Q_INVOKABLE void signUp();
    Q_INVOKABLE void loginHere();

    static QString signUpMessage();

protected:
    void onStart() override { load(); }

private:
    QCoro::Task<void> load();

    QPointer<SystemParameterState> m_parameterState;
    std::optional<SystemParameters> m_parameters;
    QPointer<RegistrationExtraFieldGeneratorController> m_extraFields;
};
