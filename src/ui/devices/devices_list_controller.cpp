/*
 * Shows the devices of one account and removes the one the student picks. onStart() asks the
 * device store for the list, and each change of that store comes back through onDevicesChanged(),
 * which copies a fetched list into the row model and tells the view to read its state again. The
 * load state and the reset flag are computed from the store on every read. A reset ends by
 * requesting the list again, so the new rows arrive by the same path as the first ones.
 */
#include "devices/devices_list_controller.h"
#include "components/dialog_host.h"
#include "components/session_watcher.h"
#include "store/device.module.h"
#include "store/statuses.h"
#include "store/store_registry.h"
#include <QCoreApplication>

// An empty name counts as none. The rest of the name is lower-cased, so "mY PHONE" shows as "My
// phone".
QString GetDeviceName(const DeviceModel &device)
{
    if (device.deviceName && !device.deviceName->isEmpty()) {
        const QString &name = *device.deviceName;
        return name.left(1).toUpper() + name.mid(1).toLower();
    }
    if (!device.platform)
        return QCoreApplication::translate("DevicesListController", "Unknown Device");
    const QString platform = device.platform->toLower();
    if (platform == u"android")
        return QCoreApplication::translate("DevicesListController", "Unknown Android Device");
    if (platform == u"ios")
        return QCoreApplication::translate("DevicesListController", "Unknown IOS Device");
    if (platform == u"desktop" || platform == u"desktop_web")
        return QCoreApplication::translate("DevicesListController", "Unknown Desktop Device");
    // A platform that is named but not known gives an empty text, unlike a missing one.
    return QString();
}

DeviceIconKind::Kind deviceIconKind(const DeviceModel &device)
{
    if (!device.platform)
        return DeviceIconKind::Generic;
    const QString platform = device.platform->toLower();
    if (platform == u"android")
        return DeviceIconKind::Android;
    if (platform == u"ios")
        return DeviceIconKind::Ios;
    // "desktop_web" does not match here and gets Monitor, though GetDeviceName() words it like
    // "desktop".
    if (platform == u"desktop")
        return DeviceIconKind::Desktop;
    return DeviceIconKind::Monitor;
}

QString deviceDetails(const DeviceModel &device)
{
    return device.model.value_or(QStringLiteral("null")) + u' ' + device.brandName.value_or(QStringLiteral("null"));
}

void DeviceRows::setDevices(const QList<DeviceModel> &devices)
{
    // The assignment must stay between the two reset calls, or attached views keep indexes into
    // the old list.
    beginResetModel();
    m_devices = devices;
    endResetModel();
}

QVariant DeviceRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_devices.size())
        return {};
    const DeviceModel &device = m_devices[index.row()];
    switch (role) {
    case DeviceNameRole: return GetDeviceName(device);
    case DetailsRole: return deviceDetails(device);
    case IconKindRole: return int(deviceIconKind(device));
    default: return {};
    }
}

QHash<int, QByteArray> DeviceRows::roleNames() const
{
    return {{DeviceNameRole, "deviceName"}, {DetailsRole, "details"}, {IconKindRole, "iconKind"}};
}

DevicesListController::DevicesListController(QObject *parent)
    : ScreenController(parent), m_session(new SessionWatcher(this, SessionWatcher::Mode::Quiet))
{}

void DevicesListController::onStart()
{
    m_state = StoreRegistry::instance().deviceState();
    // Connected before the request, so a change reported during the call is not missed.
    connect(m_state, &BaseState::changed, this, &DevicesListController::onDevicesChanged);
    // The student sees every device of the account first.
    m_state->getUserDevices(userName(), false);
}

void DevicesListController::onDevicesChanged()
{
    if (!m_state)
        return;
    const bool fetched = m_state->status() == Status::Fetched;
    // No device of this platform is left: back to sign-in.
    if (fetched && (!m_state->devices() || m_state->devices()->isEmpty()))
        m_session->backToSignIn();
    // Other statuses leave the last rows in place.
    if (fetched)
        m_rows.setDevices(m_state->devices().value_or(QList<DeviceModel>()));
    emit changed();
}

ScreenController::LoadState DevicesListController::loadState() const
{
    const QString status = m_state ? m_state->status() : QString();
    if (status == Status::Fetched)
        return LoadState::Loaded;
    if (status == Status::ConnectionFailed)
        return LoadState::ConnectionFailed;
    if (status == Status::Failed)
        return LoadState::Failed;
    // Any status outside the three above, and a missing store, reads as Loading.
    return LoadState::Loading;
}

bool DevicesListController::hasLeft() const
{
    return m_session->hasLeft();
}

bool DevicesListController::resetting() const
{
    return m_state && m_state->resetStatus() == Status::Processing;
}

void DevicesListController::retry()
{
    if (m_state)
        m_state->getUserDevices(userName());
}

QCoro::Task<void> DevicesListController::resetDevice(int row)
{
    // The coroutine may outlive the controller, so what it needs after the wait is held in locals,
    // and no member is read from there on.
    QPointer<DeviceState> state = m_state;
    if (!state || row < 0 || row >= m_rows.devices().size())
        co_return;
    const QString user = userName();
    // The row is turned into an id before the wait, because the rows can be replaced meanwhile.
    auto reset = state->resetUserDevice(user, m_rows.devices()[row].id);
    const bool removed = co_await std::move(reset);
    if (!state)
        co_return;
    const QString resetStatus = state->resetStatus();
    const bool refused = resetStatus == Status::Failed || resetStatus == Status::NeedTryAgainLater;
    // Without an answer there is nothing to explain: the connection-failed view says it.
    if (!removed && refused && state->status() != Status::ConnectionFailed) {
        DialogHost::instance()->show(
            tr("Reset Failed"),
            resetStatus == Status::NeedTryAgainLater ? tr(kTryAgainLaterText) : state->resetMessage(), tr("OK"));
        // A refused reset changed nothing, so the list is not requested again.
        co_return;
    }
    // Reached after a removal, and also after a failure that showed no dialog.
    state->getUserDevices(user);
}
