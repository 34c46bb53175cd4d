#pragma once
#include "models/support_ticket_model.h"
#include "store/base_state.h"
#include "store/statuses.h"
#include <QCoroTask>
#include <QList>
#include <optional>

// The student's support tickets as the ticket list shows them. Lives for the whole run; every
// screen that changes a ticket asks it for the unfiltered list again.
class SupportTicketState : public BaseState
{
    Q_OBJECT
public:
    explicit SupportTicketState(QObject *parent = nullptr) : BaseState(Status::None, parent) {}

    const QList<SupportTicketModel> &supportTicketsList() const { return m_supportTicketsList; }

    // "Fectching" at once, then starts loading without waiting and returns the current list.
    // A list that arrives replaces it and sets "Fectched"; when none arrives nothing changes,
    // so the status stays "Fectching" until a later fetch succeeds.
    QList<SupportTicketModel> fetchSupportTickets(std::optional<QString> ticketServiceId = std::nullopt,
                                                  std::optional<QString> status = std::nullopt);
    // The listed ticket with this id takes the status (a ticket closed on its detail screen
    // shows closed on its card before the reloaded list arrives). Notifies when one changed.
    void setTicketStatus(qint64 id, const QString &status);

private:
    QCoro::Task<void> load(std::optional<QString> ticketServiceId, std::optional<QString> status);

    QList<SupportTicketModel> m_supportTicketsList;
};
