#pragma once
#include "models/support_ticket_model.h"
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// Support tickets: the list, the correspondence of one ticket, replies, closing, new tickets
// and the services a ticket is filed under. Stateless.
class SupportTicketService
{
public:
    // GET /support/ticket[?TicketServiceID=..][&Status=..], values percent-encoded. Nothing for
    // an error reply, a reply without a list, an unreadable ticket or any failure (logged).
    static QCoro::Task<std::optional<QList<SupportTicketModel>>>
    getSupportTicketList(std::optional<QString> status, std::optional<QString> ticketServiceId);
    // GET /support/ticket/<id>/reply. Nothing on the same grounds as the list.
    static QCoro::Task<std::optional<QList<SupportTicketReplyModel>>> getSupportReplyList(QString ticketId);
    // GET /support/ticket/service. Nothing on the same grounds as the list.
    static QCoro::Task<std::optional<QList<SupportTicketServiceModel>>> getSupportServiceList();

    // The three writes answer true when the reply has "payload" and no "error". A
    // GenericMessageException is passed on unlogged; any other failure is logged and passed on.
    // POST /support/ticket/<id>/closed, no body.
    static QCoro::Task<bool> closeSupportTicket(QString ticketId);
    // POST /support/ticket/<id>/reply {"reply"}; sent without the session renewal.
    static QCoro::Task<bool> createSupportTicketReply(QString ticketId, QString reply);
    // POST /support/ticket {"subject", "serviceID", "body"}.
    static QCoro::Task<bool> createSupportTicket(QString serviceId, QString subject, QString body);

    // The address of the list for these filters; an absent filter is left out.
    static QString ticketListPath(const std::optional<QString> &status, const std::optional<QString> &ticketServiceId);
};
