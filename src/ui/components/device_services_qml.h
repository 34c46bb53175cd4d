/*
 * Exposes the C++ DeviceServices instance to QML under the same name; C++ ownership is set so that
 * the engine never deletes it.
 */
#pragma once
#include "platform/device_services.h"
#include <QQmlEngine>

// DeviceServices as a QML singleton.
struct DeviceServicesForeign
{
    Q_GADGET
    QML_FOREIGN(DeviceServices)
    QML_NAMED_ELEMENT(DeviceServices)
    QML_SINGLETON
public:
    static DeviceServices *create(QQmlEngine *, QJSEngine *)
    {
        QJSEngine::setObjectOwnership(DeviceServices::instance(), QJSEngine::CppOwnership);
        return DeviceServices::instance();
    }
};
