#pragma once
#include <QLocalServer>
#include <QObject>
#include <QString>

// Between the running instance of a data folder and a second start: the second one asks the
// running one to show its window (also when it sits in the tray), then stops. A local socket
// named after the data folder, open to the user only.
class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    explicit InstanceChannel(const QString &dataFolder, QObject *parent = nullptr);

    // The running instance (it holds the folder's lock): listens for later starts.
    bool listen();
    // A second start: asks the running instance to show its window; false when none answers.
    static bool askRunningToShow(const QString &dataFolder);

signals:
    void showRequested();

private:
    static QString socketName(const QString &dataFolder);

    QString m_name;
    QLocalServer m_server;
};
