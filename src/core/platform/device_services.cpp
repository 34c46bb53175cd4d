#include "platform/device_services.h"
#include "utils/Logger.h"
#include <QMetaEnum>

DeviceServices *DeviceServices::instance()
{
    static auto *services = new DeviceServices;
    return services;
}

void DeviceServices::requestOrientation(Orientation orientation)
{
    Logger::Log("Orientation", QString::fromLatin1(QMetaEnum::fromType<Orientation>().valueToKey(int(orientation))));
    if (m_orientation == orientation)
        return;
    m_orientation = orientation;
    emit orientationChanged();
}

void DeviceServices::setKeepAwake(bool on)
{
    if (m_keepAwake == on)
        return;
    m_keepAwake = on;
    emit keepAwakeChanged();
}
