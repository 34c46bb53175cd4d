#pragma once
#include "components/screen_controller.h"
#include "forms/extra_field_controller.h"
#include "utils/json.h"
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>

class AuthState;
class UserState;

// A form the backend asks for after sign-in: its title and description, its fields (drawn by
// the generator), the check and the submission. The screen is left only through "Submit" (a
// submission answered "Success") or "Later" (forms that are not required), both to My Courses.
//
// The argument is the form object, as JSON text or as a map. A form whose "isRequired" is
// missing or not a boolean counts as required. A submission that is not answered "Success"
// gives the buttons back with a toast, so the student can send again (or leave with "Later").
class DynamicFormController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool isRequired READ isRequired NOTIFY changed)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    Q_PROPERTY(bool hasFields READ hasFields NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(RegistrationExtraFieldGeneratorController *fields READ fields NOTIFY changed)
public:
    explicit DynamicFormController(QObject *parent = nullptr);

    void setArgument(const QVariant &argument) override;

    QString title() const;
    bool hasDescription() const;
    QString description() const;
    bool isRequired() const;
    bool hasUser() const { return m_hasUser; }
    bool hasFields() const { return m_fields && m_fields->fieldCount() > 0; }
    bool submitting() const { return m_submitting; }
    RegistrationExtraFieldGeneratorController *fields() const { return m_fields; }

    // Checks the answers; on a failure shows the first error text (or "Fields must not be
    // empty") in a toast and gives false.
    Q_INVOKABLE bool isValidate();
    Q_INVOKABLE void submit() { send(); }
    // Leaves for My Courses; does nothing on a required form.
    Q_INVOKABLE void later();

    QCoro::Task<void> send();

    // The toast of a submission that was not accepted.
    static QString notSentMessage();

protected:
    void onStart() override;

private:
    void onAuthChanged();

    Json m_form = Json::object();
    QPointer<AuthState> m_auth;
    QPointer<UserState> m_userState;
    QPointer<RegistrationExtraFieldGeneratorController> m_fields;
    bool m_hasUser = false;
    bool m_submitting = false;
};
