#pragma once
// Route::DevicesList: the argument is the user name typed on the sign-in screen.
#include "components/screen_controller.h"
#include "models/device_model.h"
#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>

class DeviceState;
class SessionWatcher;

// The name a device row shows: its own name with only the first character upper-cased, else
// one made from its platform.
QString GetDeviceName(const DeviceModel &device);
// The mark DeviceIcon draws for a device's platform.
namespace DeviceIconKind {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Android, Ios, Desktop, Monitor, Generic };
Q_ENUM_NS(Kind)
} // namespace DeviceIconKind

// The row's icon, from the platform in any case: Android, Ios, Desktop, Monitor for any other
// platform, or Generic for a device that names no platform.
DeviceIconKind::Kind deviceIconKind(const DeviceModel &device);
// "<model> <brandName>", an absent member reading "null".
QString deviceDetails(const DeviceModel &device);

// The rows of the device list.
class DeviceRows : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { DeviceNameRole = Qt::UserRole + 1, DetailsRole, IconKindRole };

    using QAbstractListModel::QAbstractListModel;
    void setDevices(const QList<DeviceModel> &devices);
    const QList<DeviceModel> &devices() const { return m_devices; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_devices.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<DeviceModel> m_devices;
};

// The devices screen's logic: the first load (every platform), the rows and their reset,
// the retry, and leaving once no device of this platform is left.
class DevicesListController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(bool resetting READ resetting NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *devices READ devices CONSTANT)
public:
    static constexpr const char *kTryAgainLaterText =
        QT_TR_NOOP("Your device cannot be removed at this moment as you had already previously removed a device "
                   "earlier. Please try again later.");

    explicit DevicesListController(QObject *parent = nullptr);

    QString userName() const { return argument().toString(); }
    // What fills the space under the notice: the rows, the loading placeholder, the
    // connection-failed view, or the error view (Failed; both with "Retry").
    LoadState loadState() const override;
    // A reset is running: every row shows a spinner in place of its button.
    bool resetting() const;
    QAbstractItemModel *devices() { return &m_rows; }
    DeviceRows &rows() { return m_rows; }
    bool hasLeft() const;

    // The retry of the connection-failed and error views: this platform's devices.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void reset(int row) { resetDevice(row); }
    // The same, awaitable (tests).
    QCoro::Task<void> resetDevice(int row);

protected:
    void onStart() override;

private:
    void onDevicesChanged();

    QPointer<DeviceState> m_state;
    DeviceRows m_rows;
    SessionWatcher *m_session;
};
