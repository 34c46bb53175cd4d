#pragma once
#include <QHash>
#include <QObject>
#include <QString>

// Desktop notifications through the session bus's notification service, where one answers.
// show() hands back a handle at once; the service's id for it arrives later, and an action the
// student picks comes back as actionInvoked with that handle. Without a service, or when it
// refuses a notification, nothing is shown and one debug line says why.
class DesktopNotifications : public QObject
{
    Q_OBJECT
public:
    explicit DesktopNotifications(QObject *parent = nullptr);

    // `body` is plain text: characters the service would read as markup are escaped. One action,
    // `actionKey` labelled `actionLabel`. Returns the handle of the notification.
    int show(const QString &summary, const QString &body, const QString &actionKey, const QString &actionLabel);

signals:
    void actionInvoked(int handle, const QString &actionKey);
    // The notification went away (closed, expired) or could not be shown.
    void closed(int handle);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void listen();

    int m_nextHandle = 0;
    QHash<uint, int> m_handles; // the service's id -> handle, while the notification is up
    bool m_listening = false;
};
