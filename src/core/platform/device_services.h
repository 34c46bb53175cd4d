#pragma once
#include <QObject>

// Screen orientation and keep-awake, as the phone platforms offer them. A desktop window has
// neither, so here the requests are only kept (and readable by tests and the debug log).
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
    Orientation m_orientation = Orientation::Any;
    bool m_keepAwake = false;
};
