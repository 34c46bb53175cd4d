#pragma once
#include "store/statuses.h"
#include <QObject>
#include <QString>
#include <exception>

// An observable store: screens bind to `status` and rebuild on `changed()` (the store's notify).
class BaseState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY changed)
public:
    explicit BaseState(QString initialStatus = Status::None, QObject *parent = nullptr)
        : QObject(parent), m_status(std::move(initialStatus))
    {}
    QString status() const { return m_status; }
    void notifyListeners() { emit changed(); }

protected:
    // Only a store's own operations change its status (tests reach it through StoreTestAccess).
    void setStatus(const QString &status) { m_status = status; }
    // The failure ladder of a store operation: a connection failure becomes "Connection Failed"
    // (screens offer their retry); anything else becomes "Failed" and is logged under `label`.
    // Sets the status and notifies.
    void fail(std::exception_ptr failure, const QString &label);

signals:
    void changed();

private:
    friend struct StoreTestAccess;
    QString m_status;
};
