#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

// What every screen's controller has: the route's argument, the state of what it loads (for
// the scaffold's loading, failed and empty slots), and start(), which runs the screen's work
// once however often the view asks.
//
// Work that waits (a coroutine) awaits through `guarded(this, ...)` (utils/guarded.h): the
// student may close the screen at any time; its requests are then aborted and nothing of it is
// touched once it has gone. Requests started by onStart() belong to the screen too.
class ScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the screen controllers.")
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY changed)
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY changed)
public:
    // The four every screen knows, then the named states only some screens have: Failed (the
    // backend refused; the screen's own error view), Blank (nothing to show, not even the
    // empty text), SessionExpired and NoContent (the screen's own messages).
    enum class LoadState { Loading, Loaded, Empty, ConnectionFailed, Failed, Blank, SessionExpired, NoContent };
    Q_ENUM(LoadState)

    using QObject::QObject;

    QVariant argument() const { return m_argument; }
    virtual void setArgument(const QVariant &argument);
    virtual LoadState loadState() const { return LoadState::Loaded; }

    // The screen is on show: runs onStart() the first time only.
    Q_INVOKABLE void start();
    bool isStarted() const { return m_started; }

signals:
    // Everything the view binds to is re-read.
    void changed();

protected:
    virtual void onStart() {}

private:
    QVariant m_argument;
    bool m_started = false;
};
