/*
 * Records a message in the history, then signals it with the platform's style and duration for QML
 * to draw. CustomToast::ShowMessage() goes through the same host as QML callers, so both share one
 * history.
 */
#include "components/toaster.h"
#include "utils/device_platform.h"

ToastHost *ToastHost::instance()
{
    static ToastHost *host = new ToastHost;
    return host;
}

ToastHost *ToastHost::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

ToastHost::Style ToastHost::styleForPlatform()
{
    if (DevicePlatform::isAndroid())
        return NativeAndroid;
    if (DevicePlatform::isIOS())
        return NativeIOS;
    return Overlay;
}

int ToastHost::durationMs(Style style)
{
    switch (style) {
    case NativeAndroid: return 3500;
    case NativeIOS: return 1000;
    // Overlay leaves the switch for the final return, so a value outside the enum gets 2500 ms
    // too.
    case Overlay: break;
    }
    return 2500;
}

void ToastHost::show(const QString &message)
{
    m_history.append(message);
    const Style style = styleForPlatform();
    emit toastRequested(message, style, durationMs(style));
}

void CustomToast::ShowMessage(const QString &message)
{
    ToastHost::instance()->show(message);
}
