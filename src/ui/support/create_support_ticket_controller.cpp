/*
 * Holds the new-ticket form, loads the services it offers and sends the finished ticket. Selecting
 * a service and editing the fields only change members; submit() reads them when it starts the
 * request. Both network calls are coroutines that can outlive the screen, so each checks a guarded
 * pointer to the controller before touching members again. A created ticket refreshes the shared
 * ticket list and closes the page, while any other outcome keeps the form open.
 */
#include "support/create_support_ticket_controller.h"
#include "components/toaster.h"
#include "router/navigator.h"
#include "services/support_ticket.service.h"
#include "store/store_registry.h"
#include "store/support_ticket.module.h"
#include "support/ticket_texts.h"
#include "utils/Logger.h"
#include <QPointer>

CreateSupportTicketController::CreateSupportTicketController(QObject *parent) : ScreenController(parent)
{}

void CreateSupportTicketController::onStart()
{
    loadServices();
}

QCoro::Task<void> CreateSupportTicketController::loadServices()
{
    QPointer<CreateSupportTicketController> self = this;
    auto request = SupportTicketService::getSupportServiceList();
    std::optional<QList<SupportTicketServiceModel>> services = co_await std::move(request);
    // Without an answer the list stays as it was, and no change is announced.
    if (!self || !services)
        co_return;
    m_services = *services;
    emit changed();
}

QVariantList CreateSupportTicketController::services() const
{
    QVariantList list;
    for (const SupportTicketServiceModel &service : m_services)
        list.append(
            QVariantMap{{"id", TicketTexts::orNull(service.id)}, {"title", TicketTexts::orNull(service.title)}});
    return list;
}

void CreateSupportTicketController::setSubject(const QString &text)
{
    // Setting an equal text emits nothing, which stops a two-way binding from looping.
    if (text == m_subject)
        return;
    m_subject = text;
    emit changed();
}

void CreateSupportTicketController::setBody(const QString &text)
{
    if (text == m_body)
        return;
    m_body = text;
    emit changed();
}

void CreateSupportTicketController::selectService(int index)
{
    // Also turns away the -1 a drop-down reports when nothing is selected.
    if (index < 0 || index >= m_services.size())
        return;
    m_selectedServiceId = m_services[index].id;
    // A service without an id is sent as empty text.
    m_serviceIdText = m_selectedServiceId.value_or(QString());
    m_selectedTitle = TicketTexts::orNull(m_services[index].title);
    emit changed();
}

void CreateSupportTicketController::cancel()
{
    Navigator::instance()->pop();
}

QCoro::Task<void> CreateSupportTicketController::submit()
{
    // A second press while a request is running is dropped, so one ticket isn't sent twice.
    if (m_isLoading)
        co_return;
    QPointer<CreateSupportTicketController> self = this;
    m_isLoading = true;
    emit changed();
    bool created = false;
    // Kept apart from created: an exception leads to the toast, whereas an answer of false sets
    // hasError.
    bool failed = false;
    try {
        auto request = SupportTicketService::createSupportTicket(m_serviceIdText, m_subject, m_body);
        created = co_await std::move(request);
    } catch (const std::exception &e) {
        Logger::Log("CreateSupportTicket.submit", QString::fromUtf8(e.what()));
        failed = true;
    }
    // The page may have been closed during the wait; the ticket's outcome is then not reported.
    if (!self)
        co_return;
    m_isLoading = false;
    if (failed) {
        // No answer to show "Error" for: the buttons come back and the fields keep their texts.
        emit changed();
        CustomToast::ShowMessage(tr(kNotSent));
        co_return;
    }
    // An answer of true also clears the error left by an earlier attempt.
    m_hasError = !created;
    emit changed();
    if (!created)
        co_return;
    StoreRegistry::instance().supportTicketState()->fetchSupportTickets();
    // Comes last, because it closes the page this controller serves.
    Navigator::instance()->pop();
}
