/*
 * Loads the replies of one ticket, sends a new reply, closes the ticket, and tells QML about each
 * step through changed(). setArgument() has to run before onStart(), because the first request
 * takes its id from m_ticket. sendReply() and closeTicket() share m_isLoading as a lock, so one
 * cannot start while the other holds it. A sent reply is followed by a reload of the list, and a
 * closed ticket is also reported to the app-wide ticket store.
 */
#include "support/support_ticket_detail_controller.h"
#include "components/toaster.h"
#include "services/support_ticket.service.h"
#include "store/store_registry.h"
#include "store/support_ticket.module.h"
#include "support/ticket_texts.h"
#include "utils/Logger.h"

void SupportTicketReplyRows::setReplies(const QList<SupportTicketReplyModel> &replies)
{
    // The row count changes with the assignment, so it has to happen between the begin and end
    // calls for attached views to stay in step.
    beginResetModel();
    m_replies = replies;
    endResetModel();
}

QVariant SupportTicketReplyRows::data(const QModelIndex &index, int role) const
{
    // An index kept from before a shorter list was set can point past the end; it yields an empty
    // value.
    if (!index.isValid() || index.row() >= m_replies.size())
        return {};
    const SupportTicketReplyModel &reply = m_replies[index.row()];
    switch (role) {
    case FromRole: return TicketTexts::replyFrom(reply);
    case ReplyRole: return TicketTexts::orNull(reply.reply);
    case TimeRole: return TicketTexts::replyTime(reply.createdAt);
    case ManagementRole: return reply.isByManagement();
    default: return {};
    }
}

QHash<int, QByteArray> SupportTicketReplyRows::roleNames() const
{
    return {{FromRole, "from"}, {ReplyRole, "reply"}, {TimeRole, "time"}, {ManagementRole, "management"}};
}

SupportTicketDetailController::SupportTicketDetailController(QObject *parent) : ScreenController(parent)
{
    m_snackBarTimer.setSingleShot(true);
    m_snackBarTimer.setTimerType(Qt::PreciseTimer);
    // A second start() while the timer runs begins the interval anew, so repeated refreshes keep
    // the text up.
    m_snackBarTimer.setInterval(kSnackBarMs);
    connect(&m_snackBarTimer, &QTimer::timeout, this, [this] {
        m_snackBarText.clear();
        emit changed();
    });
}

void SupportTicketDetailController::setArgument(const QVariant &argument)
{
    // An argument of another type leaves m_ticket as it was, but the base class still receives it.
    if (argument.canConvert<SupportTicketModel>())
        m_ticket = argument.value<SupportTicketModel>();
    ScreenController::setArgument(argument);
}

void SupportTicketDetailController::onStart()
{
    // The returned task is dropped on purpose of nothing waiting for it: the coroutine starts at
    // once and goes on by itself.
    getReplyList();
}

QString SupportTicketDetailController::ticketId() const
{
    return m_ticket.id ? QString::number(*m_ticket.id) : QStringLiteral("null");
}

QString SupportTicketDetailController::heading() const
{
    return TicketTexts::heading(m_ticket);
}

QString SupportTicketDetailController::badgeText() const
{
    return TicketTexts::badgeText(m_ticket);
}

QString SupportTicketDetailController::serviceText() const
{
    return TicketTexts::serviceText(m_ticket);
}

QString SupportTicketDetailController::createdText() const
{
    return tr("Created at: %1").arg(TicketTexts::ticketTime(m_ticket.createdAt));
}

QString SupportTicketDetailController::lastModificationText() const
{
    return TicketTexts::lastModification(m_ticket);
}

QString SupportTicketDetailController::bodyText() const
{
    return TicketTexts::orNull(m_ticket.body);
}

void SupportTicketDetailController::setReplyText(const QString &text)
{
    // Stops a text field bound both ways from setting off another round of notifications with the
    // same text.
    if (text == m_replyText)
        return;
    m_replyText = text;
    emit changed();
}

void SupportTicketDetailController::setLoading(bool loading)
{
    m_isLoading = loading;
    emit changed();
}

void SupportTicketDetailController::notSent(const char *message)
{
    // The buttons come back with the typed text kept, and the student learns why nothing changed.
    setLoading(false);
    CustomToast::ShowMessage(tr(message));
}

QCoro::Task<void> SupportTicketDetailController::getReplyList()
{
    // The screen can be destroyed while the request is pending. The coroutine outlives it, so
    // members may be touched after the wait only if this pointer is still set.
    QPointer<SupportTicketDetailController> self = this;
    auto request = SupportTicketService::getSupportReplyList(ticketId());
    std::optional<QList<SupportTicketReplyModel>> replies = co_await std::move(request);
    if (!self)
        co_return;
    // No value keeps the rows already shown, whereas an empty list clears them.
    if (replies)
        m_replies.setReplies(*replies);
    // Also releases the lock that sendReply() still holds when it calls this after a successful
    // send.
    m_isLoading = false;
    emit changed();
}

void SupportTicketDetailController::refresh()
{
    getReplyList();
    // The text goes away by timer, whether or not the replies have arrived by then.
    m_snackBarText = tr("Loading...");
    m_snackBarTimer.start();
    emit changed();
}

QCoro::Task<void> SupportTicketDetailController::sendReply()
{
    if (m_replyText.isEmpty() || m_isLoading)
        co_return;
    QPointer<SupportTicketDetailController> self = this;
    setLoading(true);
    // Stays false when the request throws, so an exception and a refusal end in the same message.
    bool sent = false;
    try {
        auto request = SupportTicketService::createSupportTicketReply(ticketId(), m_replyText);
        sent = co_await std::move(request);
    } catch (const std::exception &e) {
        Logger::Log("SupportTicketDetail.sendReply", QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    if (!sent) {
        notSent(kReplyNotSent);
        co_return;
    }
    // Cleared only after success; m_isLoading stays true until the reload below is done.
    m_replyText.clear();
    emit changed();
    auto reload = getReplyList();
    co_await std::move(reload);
}

QCoro::Task<void> SupportTicketDetailController::closeTicket()
{
    if (m_isLoading)
        co_return;
    QPointer<SupportTicketDetailController> self = this;
    setLoading(true);
    bool closed = false;
    try {
        auto request = SupportTicketService::closeSupportTicket(ticketId());
        closed = co_await std::move(request);
    } catch (const std::exception &e) {
        Logger::Log("SupportTicketDetail.closeTicket", QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    if (!closed) {
        notSent(kCloseNotSent);
        co_return;
    }
    // Set directly instead of through setLoading(), so that QML gets one notification with the
    // lock and the new status together.
    m_isLoading = false;
    m_ticket.status = QStringLiteral("CLOSED");
    SupportTicketState *store = StoreRegistry::instance().supportTicketState();
    // The store is given the new status first and then asked to fetch, which happens even for a
    // ticket without an id.
    if (m_ticket.id)
        store->setTicketStatus(*m_ticket.id, *m_ticket.status);
    store->fetchSupportTickets();
    emit changed();
}
