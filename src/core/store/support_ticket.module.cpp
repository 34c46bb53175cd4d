/*
 * Keeps the list of support tickets and refills it from the service without holding up the caller.
 * A fetch returns the present list at once, while a coroutine waits for the reply, swaps it in and
 * notifies. A local status change edits that same list in place.
 */
#include "store/support_ticket.module.h"
#include "services/support_ticket.service.h"
#include <QPointer>

QList<SupportTicketModel> SupportTicketState::fetchSupportTickets(std::optional<QString> ticketServiceId,
                                                                  std::optional<QString> status)
{
    setStatus(Status::Fetching);
    notifyListeners();
    load(std::move(ticketServiceId), std::move(status));
    return m_supportTicketsList;
}

QCoro::Task<void> SupportTicketState::load(std::optional<QString> ticketServiceId, std::optional<QString> status)
{
    // The reply can arrive after this object has been destroyed, so the guard is tested before any
    // member is touched.
    QPointer<SupportTicketState> self = this;
    // The service catches and logs every failure itself.
    auto request = SupportTicketService::getSupportTicketList(status, ticketServiceId);
    std::optional<QList<SupportTicketModel>> list = co_await std::move(request);
    if (!self || !list)
        co_return;
    m_supportTicketsList = std::move(*list);
    setStatus(Status::Fetched);
    notifyListeners();
}

void SupportTicketState::setTicketStatus(qint64 id, const QString &status)
{
    bool changedOne = false;
    for (SupportTicketModel &ticket : m_supportTicketsList) {
        if (ticket.id == id) {
            ticket.status = status;
            changedOne = true;
        }
    }
    if (changedOne)
        notifyListeners();
}
