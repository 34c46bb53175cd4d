/*
 * Turns the form object given as the screen's argument into fields to fill, and submits the
 * answers. setArgument() has to run before onStart(), which builds the field generator once from
 * the stored form. send() takes the answers from that generator, checks them and waits for the
 * backend, then either leaves for My Courses or gives the buttons back with a toast.
 */
#include "forms/dynamic_form_controller.h"
#include "components/toaster.h"
#include "router/navigator.h"
#include "services/user.service.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "store/store_registry.h"
#include "store/user.module.h"
#include "utils/Logger.h"
#include <QJsonDocument>

DynamicFormController::DynamicFormController(QObject *parent) : ScreenController(parent)
{}

QString DynamicFormController::notSentMessage()
{
    return tr("Your form could not be sent. Please try again.");
}

void DynamicFormController::setArgument(const QVariant &argument)
{
    Json form;
    try {
        // Text is parsed as it is; a map is first written out as JSON, so both kinds end in the
        // same representation.
        if (argument.typeId() == QMetaType::QString)
            form = parseJson(toStd(argument.toString()));
        else if (argument.isValid())
            form = parseJson(QJsonDocument::fromVariant(argument).toJson(QJsonDocument::Compact).toStdString());
    } catch (const std::exception &e) {
        Logger::Log("DynamicForm.argument", QString::fromUtf8(e.what()));
    }
    // The stored form is an object whatever arrives. After a parse error or with a JSON array it
    // is empty: the title reads "null", there are no fields and the form counts as required.
    m_form = form.is_object() ? form : Json::object();
    ScreenController::setArgument(argument);
}

QString DynamicFormController::title() const
{
    auto it = m_form.find("title");
    return it == m_form.end() ? QStringLiteral("null") : jsonTextForm(*it);
}

bool DynamicFormController::hasDescription() const
{
    auto it = m_form.find("description");
    return it != m_form.end() && !it->is_null();
}

QString DynamicFormController::description() const
{
    // Reading a const object by key needs the key to exist, which hasDescription() has checked.
    return hasDescription() ? jsonTextForm(m_form["description"]) : QString();
}

bool DynamicFormController::isRequired() const
{
    // Only an explicit false lets the student skip the form.
    auto it = m_form.find("isRequired");
    return !(it != m_form.end() && it->is_boolean() && !it->get<bool>());
}

void DynamicFormController::onStart()
{
    StoreRegistry &registry = StoreRegistry::instance();
    m_auth = registry.authState();
    m_userState = registry.userState();
    connect(m_userState, &BaseState::changed, this, &ScreenController::changed);
    connect(m_auth, &BaseState::changed, this, &DynamicFormController::onAuthChanged);
    // Asked only after connecting, so that the answer reaches onAuthChanged().
    m_auth->checkIsAuthenticated();

    QList<RegistrationExtraField> definitions;
    auto fields = m_form.find("fields");
    if (fields != m_form.end() && fields->is_array()) {
        for (const Json &element : *fields) {
            try {
                definitions << RegistrationExtraField::fromJson(element);
            } catch (const std::exception &e) {
                // An unreadable field is left out; the rest of the form can still be filled.
                Logger::Log("DynamicForm.fields", QString::fromUtf8(e.what()));
            }
        }
    }
    // Built once the definitions are complete, since the generator's field count is a constant
    // property. The controller is its parent and so deletes it.
    m_fields = new RegistrationExtraFieldGeneratorController(definitions, this);
    emit changed();
}

void DynamicFormController::onAuthChanged()
{
    // Once a user has been seen the flag stays set, and later changes of the auth store are
    // ignored.
    if (!m_auth || m_hasUser)
        return;
    if (m_auth->status() == Status::Authenticated && m_auth->user()) {
        m_hasUser = true;
        emit changed();
    }
}

bool DynamicFormController::isValidate()
{
    if (!m_fields)
        return true;
    if (m_fields->validate())
        return true;
    // Only the first message is shown. It can be empty when that field has no error text: with ""
    // and "Phone needed" the general text appears, not the second message.
    const QString first = m_fields->errors().value(0);
    CustomToast::ShowMessage(first.isEmpty() ? tr("Fields must not be empty") : first);
    return false;
}

void DynamicFormController::later()
{
    if (isRequired())
        return;
    Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
}

QCoro::Task<void> DynamicFormController::send()
{
    QPointer<DynamicFormController> self = this;
    // A second "Submit" during a running submission is dropped.
    if (m_submitting)
        co_return;
    const QString answers = m_fields ? toQ(m_fields->values().dump()) : QStringLiteral("{}");
    qCDebug(lcLms).noquote() << (m_fields ? m_fields->valuesForLog() : answers);
    const bool valid = isValidate();
    qCDebug(lcLms) << (valid ? "ALL OK" : "NOT OK");
    if (!valid) {
        qCDebug(lcLms) << "ERROR";
        co_return;
    }
    m_submitting = true;
    emit changed();

    auto formId = m_form.find("id");
    // A form without an id is submitted under the text "null".
    const QString formIdText = formId == m_form.end() ? QStringLiteral("null") : jsonTextForm(*formId);
    std::optional<QString> status;
    try {
        status = co_await UserService::submitForm(formIdText, answers);
    } catch (...) {
        // An exception is handled like a missing answer and ends in the toast below.
        status.reset();
    }
    // The screen may have closed during the wait, so this test must come before any use of a
    // member.
    if (!self)
        co_return;
    // On success the submitting flag stays set, which keeps the form from being sent again while
    // the screen is left.
    if (status && *status == u"Success") {
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        co_return;
    }
    m_submitting = false;
    emit changed();
    CustomToast::ShowMessage(notSentMessage());
}
