/*
 * Shows the support tickets of the shared store as list rows and narrows them by service and
 * status. A filter change doesn't sift the rows here: it starts a new fetch, and the store's
 * changed signal brings the result back through onStoreChanged(). The services for the filter come
 * from a separate request that runs alongside the first ticket fetch, so either may finish first.
 * "0" and "All" are the filter values that mean no restriction.
 */
#include "support/support_ticket_controller.h"
#include "router/navigator.h"
#include "router/route_generator.h"
#include "services/support_ticket.service.h"
#include "store/statuses.h"
#include "store/store_registry.h"
#include "store/support_ticket.module.h"
#include "support/support_ticket_detail_controller.h"
#include "support/ticket_texts.h"

void SupportTicketRows::setTickets(const QList<SupportTicketModel> &tickets)
{
    // The whole list is swapped inside a reset, so views drop their old indexes and read each row
    // anew.
    beginResetModel();
    m_tickets = tickets;
    endResetModel();
}

QVariant SupportTicketRows::data(const QModelIndex &index, int role) const
{
    // A row past the end yields an empty value, as does an unknown role.
    if (!index.isValid() || index.row() >= m_tickets.size())
        return {};
    const SupportTicketModel &ticket = m_tickets[index.row()];
    switch (role) {
    case TitleRole: return TicketTexts::cardTitle(ticket);
    case ServiceRole: return TicketTexts::serviceText(ticket);
    case StatusRole: return TicketTexts::badgeText(ticket);
    case OpenRole: return ticket.isOpen();
    case LastActionRole: return TicketTexts::lastAction(ticket);
    case LastReplyTimeRole: return TicketTexts::ticketTime(ticket.lastTicketReply);
    case CreatedTimeRole: return TicketTexts::ticketTime(ticket.createdAt);
    default: return {};
    }
}

QHash<int, QByteArray> SupportTicketRows::roleNames() const
{
    // These names are what QML delegates bind to; renaming one here breaks the delegates that use
    // it.
    return {{TitleRole, "title"},
            {ServiceRole, "service"},
            {StatusRole, "status"},
            {OpenRole, "open"},
            {LastActionRole, "lastAction"},
            {LastReplyTimeRole, "lastReplyTime"},
            {CreatedTimeRole, "createdTime"}};
}

SupportTicketController::SupportTicketController(QObject *parent) : ScreenController(parent)
{}

void SupportTicketController::onStart()
{
    // Set before anything is requested, so both filters start unrestricted.
    m_serviceValue = QStringLiteral("0");
    m_statusValue = QStringLiteral("All");
    loadServices();
    m_state = StoreRegistry::instance().supportTicketState();
    // Connected before the fetch, so the status change it causes is heard.
    connect(m_state, &BaseState::changed, this, &SupportTicketController::onStoreChanged);
    m_state->fetchSupportTickets();
}

QCoro::Task<void> SupportTicketController::loadServices()
{
    QPointer<SupportTicketController> self = this;
    auto request = SupportTicketService::getSupportServiceList();
    std::optional<QList<SupportTicketServiceModel>> services = co_await std::move(request);
    // The screen may have gone during the wait.
    if (!self)
        co_return;
    SupportTicketServiceModel all;
    // The id must equal the "0" that filtersOf() treats as no restriction, or choosing this entry
    // would filter by a service called "0".
    all.id = QStringLiteral("0");
    all.title = tr("All");
    m_services = {all};
    m_serviceValue = *all.id;
    // If the services couldn't be loaded, the filter still offers "All".
    if (services)
        m_services.append(*services);
    emit changed();
}

void SupportTicketController::onStoreChanged()
{
    if (!m_state)
        return;
    // The rows are replaced before changed() goes out, so whoever reacts to it finds rows and load
    // state in step.
    m_rows.setTickets(m_state->supportTicketsList());
    emit changed();
}

ScreenController::LoadState SupportTicketController::loadState() const
{
    // No store yet counts as loading, so the screen doesn't show the empty state before onStart().
    // A repeated fetch returns to loading even when rows are present.
    if (!m_state || m_state->status() == Status::Fetching)
        return LoadState::Loading;
    return m_state->supportTicketsList().isEmpty() ? LoadState::Empty : LoadState::Loaded;
}

QVariantList SupportTicketController::services() const
{
    QVariantList list;
    for (const SupportTicketServiceModel &service : m_services)
        list.append(
            QVariantMap{{"id", TicketTexts::orNull(service.id)}, {"title", TicketTexts::orNull(service.title)}});
    return list;
}

int SupportTicketController::serviceIndex() const
{
    // An entry without an id never matches, and a value missing from the list gives -1, as it does
    // before the services arrive.
    for (qsizetype i = 0; i < m_services.size(); ++i)
        if (m_services[i].id == m_serviceValue)
            return int(i);
    return -1;
}

// Translates the filter values into what the store is asked for, where an absent value means no
// restriction: ("0", "Open") gives {none, "Open"}, and ("7", "All") gives {"7", none}.
std::pair<std::optional<QString>, std::optional<QString>>
SupportTicketController::filtersOf(const QString &serviceValue, const QString &statusValue)
{
    std::optional<QString> service, status;
    if (serviceValue != u"0")
        service = serviceValue;
    if (statusValue != u"All")
        status = statusValue;
    return {service, status};
}

void SupportTicketController::fetchTicketList()
{
    if (!m_state)
        return;
    // Both filters are sent every time, so changing one keeps the other.
    auto [service, status] = filtersOf(m_serviceValue, m_statusValue);
    m_state->fetchSupportTickets(service, status);
}

void SupportTicketController::setServiceFilter(const QString &serviceId)
{
    m_serviceValue = serviceId;
    // Announced before the fetch, so the new choice shows without waiting for the answer.
    emit changed();
    fetchTicketList();
}

void SupportTicketController::setStatusFilter(const QString &status)
{
    m_statusValue = status;
    emit changed();
    fetchTicketList();
}

void SupportTicketController::openTicket(int row)
{
    // Guards against a row that vanished when the list was replaced.
    if (row < 0 || row >= m_rows.tickets().size())
        return;
    // The ticket travels by value in the variant, so a later reset of the rows doesn't affect the
    // opened page.
    Navigator::instance()->pushNamed(Route::SupportTicketDetail, QVariant::fromValue(m_rows.tickets()[row]));
}

void SupportTicketController::addTicket()
{
    Navigator::instance()->pushNamed(Route::CreateSupportTicket);
}
