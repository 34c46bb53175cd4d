#pragma once
// The new-ticket screen "Add New Ticket".
#include "components/screen_controller.h"
#include "models/support_ticket_model.h"
#include <QCoroTask>
#include <QQmlEngine>
#include <QVariantList>

// The new-ticket screen's logic: the services to choose from, the fields, the submit and
// its outcome.
class CreateSupportTicketController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList services READ services NOTIFY changed)
    Q_PROPERTY(QString serviceIdText READ serviceIdText NOTIFY changed)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY changed)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString serviceHint READ serviceHint CONSTANT)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY changed)
public:
    // The drop-down's hint: the words, then 34 blanks.
    static QString serviceHint() { return tr("Select Service...") + QString(34, u' '); }
    static constexpr const char *kNotSent = QT_TR_NOOP("Your ticket was not sent. Please try again.");

    explicit CreateSupportTicketController(QObject *parent = nullptr);

    // {id, title} entries.
    QVariantList services() const;
    const QList<SupportTicketServiceModel> &serviceList() const { return m_services; }
    QString serviceIdText() const { return m_serviceIdText; }
    // The chosen service's title, "" until one is chosen.
    QString selectedTitle() const { return m_selectedTitle; }
    QString subject() const { return m_subject; }
    void setSubject(const QString &text);
    QString body() const { return m_body; }
    void setBody(const QString &text);
    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }

    // The drop-down's choice: the service at `index` becomes the one sent.
    Q_INVOKABLE void selectService(int index);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void send() { submit(); }
    // Awaitable form (tests).
    QCoro::Task<void> submit();

protected:
    void onStart() override;

private:
    QCoro::Task<void> loadServices();

    QList<SupportTicketServiceModel> m_services;
    std::optional<QString> m_selectedServiceId;
    QString m_serviceIdText;
    QString m_selectedTitle;
    QString m_subject;
    QString m_body;
    bool m_isLoading = false;
    bool m_hasError = false;
};
