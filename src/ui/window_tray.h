#pragma once
#include "platform/tray_icon.h"
#include <QObject>
#include <QPointer>

class QWindow;
class ReminderSettings;

// Closing the app's window: with "Keep running in the tray" on and a tray on the desktop, the
// window hides behind a tray icon whose "Open" shows it again and whose "Quit" ends the app;
// otherwise the close goes through and the app quits as it always did.
class WindowTray : public QObject
{
    Q_OBJECT
public:
    WindowTray(QWindow *window, ReminderSettings *settings, QObject *parent = nullptr);

    // Shows the window (from the tray, or for a second start) in front, and takes the icon down.
    void showWindow();
    bool inTray() const { return m_icon.isShown(); }
    const TrayIcon &icon() const { return m_icon; }

signals:
    // "Quit" from the tray, or a tray that refused the icon of a hidden window. From then on the
    // window closes for good (quitting closes every window first).
    void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void quit();

    QPointer<QWindow> m_window;
    ReminderSettings *m_settings;
    TrayIcon m_icon;
    bool m_quitting = false;
};
