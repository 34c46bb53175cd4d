#pragma once
#include <QObject>
#include <QString>

// The app's icon in the desktop's tray while the window is closed to it: a StatusNotifierItem on
// the session bus with a menu of "Open" and "Quit". A click on the icon opens too.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    // Puts the icon up and asks the desktop's tray to show it. False when the session has no
    // tray (no StatusNotifierWatcher); a tray that then refuses the icon emits failed().
    bool show();
    void hide();
    bool isShown() const { return m_shown; }
    // The name the icon is registered under on the session bus while shown.
    QString serviceName() const;

signals:
    void openRequested();
    void quitRequested();
    void failed();

private:
    bool m_shown = false;
    QObject *m_item = nullptr; // the icon and its menu on the bus while shown
    QObject *m_menu = nullptr;
};
