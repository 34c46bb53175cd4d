#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

// The toast host: QML draws the toast it announces. On Android and iOS the toast imitates the
// native one (bottom, grey; long on Android, one second on iOS); elsewhere it is the overlay toast.
class ToastHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Style { Overlay, NativeAndroid, NativeIOS };
    Q_ENUM(Style)

    static ToastHost *instance();
    static ToastHost *create(QQmlEngine *, QJSEngine *);

    static Style styleForPlatform();
    static int durationMs(Style style);

    Q_INVOKABLE void show(const QString &message);
    // Every message shown in this run, oldest first (tests read what the student saw).
    QStringList history() const { return m_history; }
    void clearHistory() { m_history.clear(); }

signals:
    void toastRequested(const QString &message, int style, int durationMs);

private:
    explicit ToastHost(QObject *parent = nullptr) : QObject(parent) {}
    QStringList m_history;
};

namespace CustomToast {
// Shows `message` as a toast and returns at once.
void ShowMessage(const QString &message);
} // namespace CustomToast
