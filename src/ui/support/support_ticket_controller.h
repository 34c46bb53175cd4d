#pragma once
// The ticket list screen "My Support Tickets".
#include "components/screen_controller.h"
#include "models/support_ticket_model.h"
#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

class SupportTicketState;

// The cards of the ticket list.
class SupportTicketRows : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        ServiceRole,
        StatusRole,
        OpenRole,
        LastActionRole,
        LastReplyTimeRole,
        CreatedTimeRole
    };

    using QAbstractListModel::QAbstractListModel;
    void setTickets(const QList<SupportTicketModel> &tickets);
    const QList<SupportTicketModel> &tickets() const { return m_tickets; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_tickets.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SupportTicketModel> m_tickets;
};

// The list screen's logic: the service and status filters, the app-wide ticket store it
// follows, and the pushes to a ticket's detail and to the new-ticket screen.
class SupportTicketController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(QVariantList services READ services NOTIFY changed)
    Q_PROPERTY(QStringList statuses READ statuses CONSTANT)
    Q_PROPERTY(QStringList statusLabels READ statusLabels CONSTANT)
    Q_PROPERTY(QString serviceDropdownValue READ serviceDropdownValue NOTIFY changed)
    Q_PROPERTY(QString statusDropdownValue READ statusDropdownValue NOTIFY changed)
    Q_PROPERTY(int serviceIndex READ serviceIndex NOTIFY changed)
    Q_PROPERTY(int statusIndex READ statusIndex NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *tickets READ tickets CONSTANT)
public:
    explicit SupportTicketController(QObject *parent = nullptr);

    // What fills the space under the filters: the spinner, the empty mark, or the tickets.
    LoadState loadState() const override;
    // {id, title} entries, "All" (id "0") first once the services have answered.
    QVariantList services() const;
    // The values the backend filters by, and what the filter shows for each.
    QStringList statuses() const { return {QStringLiteral("All"), QStringLiteral("Opened"), QStringLiteral("Closed")}; }
    QStringList statusLabels() const { return {tr("All"), tr("Opened"), tr("Closed")}; }
    QString serviceDropdownValue() const { return m_serviceValue; }
    QString statusDropdownValue() const { return m_statusValue; }
    int serviceIndex() const;
    int statusIndex() const { return int(statuses().indexOf(m_statusValue)); }
    QAbstractItemModel *tickets() { return &m_rows; }
    SupportTicketRows &rows() { return m_rows; }

    // A filter changed: the store is asked again ("0" and "All" mean no filter).
    Q_INVOKABLE void setServiceFilter(const QString &serviceId);
    Q_INVOKABLE void setStatusFilter(const QString &status);
    Q_INVOKABLE void openTicket(int row);
    Q_INVOKABLE void addTicket();

    // The store's request for these drop-down values: absent where the value means "all".
    static std::pair<std::optional<QString>, std::optional<QString>> filtersOf(const QString &serviceValue,
                                                                               const QString &statusValue);

protected:
    void onStart() override;

private:
    void fetchTicketList();
    QCoro::Task<void> loadServices();
    void onStoreChanged();

    QPointer<SupportTicketState> m_state;
    QList<SupportTicketServiceModel> m_services;
    QString m_serviceValue = QStringLiteral("0");
    QString m_statusValue = QStringLiteral("All");
    SupportTicketRows m_rows;
};
