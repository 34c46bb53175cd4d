#pragma once
#include <QObject>

// Screen orientation and keep-awake, as the phone platforms offer them. A desktop window has no
// orientation, so those requests are only kept (and readable by tests and the debug log). On
// Linux keep-awake asks the desktop's screen saver over D-Bus to stay off, where a screen saver
// service answers; where none does, nothing more happens.
class DeviceServices : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Orientation orientation READ orientation NOTIFY orientationChanged)
    Q_PROPERTY(bool keepAwake READ keepAwake NOTIFY keepAwakeChanged)
public:
    // Portrait: upright or upside down. Landscape: left or right.
    enum class Orientation { Any, Portrait, Landscape };
    Q_ENUM(Orientation)

    static DeviceServices *instance();

    Orientation orientation() const { return m_orientation; }
    bool keepAwake() const { return m_keepAwake; }
    Q_INVOKABLE void requestOrientation(Orientation orientation);
    Q_INVOKABLE void requestPortrait() { requestOrientation(Orientation::Portrait); }
    Q_INVOKABLE void requestLandscape() { requestOrientation(Orientation::Landscape); }
    Q_INVOKABLE void setKeepAwake(bool on);

signals:
    void orientationChanged();
    void keepAwakeChanged();

private:
    using QObject::QObject;
    void inhibitScreenSaver();
    void releaseScreenSaver();

    Orientation m_orientation = Orientation::Any;
    bool m_keepAwake = false;
    uint m_inhibitCookie = 0; // the screen saver's handle while it is held off
};
