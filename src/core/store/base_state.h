#pragma once
#include <QObject>
#include <QString>

// An observable store: screens bind to `status` and rebuild on `changed()` (the store's notify).
class BaseState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY changed)
public:
    explicit BaseState(QString initialStatus = QStringLiteral("None"), QObject *parent = nullptr)
        : QObject(parent), m_status(std::move(initialStatus))
    {}
    QString status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }
    void notifyListeners() { emit changed(); }

signals:
    void changed();

private:
    QString m_status;
};
