/*
 * Joins a list model of replies with a controller that QML binds to. The ticket comes in as a
 * QVariant, is copied into m_ticket, and supplies the id for the requests and the texts for the
 * properties. Most properties share the inherited changed() signal, so one emit refreshes them
 * together, while the rows announce themselves through the model's own reset. The coroutines do
 * the work; refresh(), send() and close() start them from QML without waiting.
 */
#pragma once
// The ticket detail screen "Ticket Details": the argument is the ticket's SupportTicketModel.
#include "components/screen_controller.h"
#include "models/support_ticket_model.h"
#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

// Lets the ticket travel inside a QVariant, which setArgument() relies on; it has to stand after
// the complete type and outside any namespace.
Q_DECLARE_METATYPE(SupportTicketModel)

// The correspondence of a ticket, in the order received.
class SupportTicketReplyRows : public QAbstractListModel
{
    Q_OBJECT
public:
    // Starting above Qt::UserRole keeps these values clear of Qt's built-in roles.
    enum Role { FromRole = Qt::UserRole + 1, ReplyRole, TimeRole, ManagementRole };

    using QAbstractListModel::QAbstractListModel;
    // Replaces the whole list; nothing is merged with the earlier rows.
    void setReplies(const QList<SupportTicketReplyModel> &replies);
    const QList<SupportTicketReplyModel> &replies() const { return m_replies; }

    // A flat list: rows have no children, so a valid parent gives 0.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_replies.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SupportTicketReplyModel> m_replies;
};

// The detail screen's logic: the replies, sending a reply, closing the ticket, the refresh.
class SupportTicketDetailController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString serviceText READ serviceText NOTIFY changed)
    Q_PROPERTY(QString createdText READ createdText NOTIFY changed)
    Q_PROPERTY(QString lastModificationText READ lastModificationText NOTIFY changed)
    Q_PROPERTY(QString bodyText READ bodyText NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *replies READ replies CONSTANT)
    Q_PROPERTY(int replyCount READ replyCount NOTIFY changed)
    Q_PROPERTY(QString replyText READ replyText WRITE setReplyText NOTIFY changed)
    Q_PROPERTY(bool replyEmpty READ replyEmpty NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString snackBarText READ snackBarText NOTIFY changed)
public:
    // QT_TR_NOOP only marks the text for the translation tools. The lookup happens in notSent(),
    // when the message is shown.
    static constexpr const char *kReplyNotSent = QT_TR_NOOP("Your reply was not sent. Please try again.");
    static constexpr const char *kCloseNotSent = QT_TR_NOOP("The ticket was not closed. Please try again.");
    // In milliseconds, counted from the latest refresh().
    static constexpr int kSnackBarMs = 4000;

    explicit SupportTicketDetailController(QObject *parent = nullptr);

    void setArgument(const QVariant &argument) override;
    const SupportTicketModel &ticket() const { return m_ticket; }

    QString heading() const;
    QString badgeText() const;
    bool isOpen() const { return m_ticket.isOpen(); }
    QString serviceText() const;
    QString createdText() const;
    QString lastModificationText() const;
    QString bodyText() const;
    // The model is a member, so its address stays the same for the controller's life and the
    // property can be CONSTANT.
    QAbstractItemModel *replies() { return &m_replies; }
    SupportTicketReplyRows &replyRows() { return m_replies; }
    // A model reset does not notify this property; getReplyList() emits changed() after setting
    // the rows.
    int replyCount() const { return m_replies.rowCount(); }
    QString replyText() const { return m_replyText; }
    void setReplyText(const QString &text);
    bool replyEmpty() const { return m_replyText.isEmpty(); }
    bool isLoading() const { return m_isLoading; }
    // The snack bar's text while it shows, else "".
    QString snackBarText() const { return m_snackBarText; }

    Q_INVOKABLE void refresh();
    // Drops the task, since QML has no use for it; failures are reported by a toast inside the
    // coroutine.
    Q_INVOKABLE void send() { sendReply(); }
    Q_INVOKABLE void close() { closeTicket(); }
    // Awaitable forms (tests).
    QCoro::Task<void> getReplyList();
    QCoro::Task<void> sendReply();
    QCoro::Task<void> closeTicket();

protected:
    void onStart() override;

private:
    // The id as it goes into the requests, "null" for a ticket without one.
    QString ticketId() const;
    void setLoading(bool loading);
    void notSent(const char *message);

    // The screen's own copy, which closeTicket() changes itself so that the badge follows without
    // a new fetch.
    SupportTicketModel m_ticket;
    SupportTicketReplyRows m_replies;
    QString m_replyText;
    // True while a reply or a close is under way; the initial load and refresh() do not set it.
    bool m_isLoading = false;
    QString m_snackBarText;
    QTimer m_snackBarTimer;
};
