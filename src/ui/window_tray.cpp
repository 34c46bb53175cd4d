/*
 * Filters the window's events to turn a close into hiding behind a tray icon. The icon's signals
 * lead back to showWindow() or quit(). Once quit() has run, closes pass through.
 */
#include "window_tray.h"
#include "platform/reminder_settings.h"
#include <QEvent>
#include <QWindow>

WindowTray::WindowTray(QWindow *window, ReminderSettings *settings, QObject *parent)
    : QObject(parent), m_window(window), m_settings(settings)
{
    window->installEventFilter(this);
    connect(&m_icon, &TrayIcon::openRequested, this, &WindowTray::showWindow);
    connect(&m_icon, &TrayIcon::quitRequested, this, &WindowTray::quit);
    // A hidden window without an icon could not be reached again.
    connect(&m_icon, &TrayIcon::failed, this, [this] {
        if (m_window && !m_window->isVisible())
            quit();
    });
}

void WindowTray::quit()
{
    // Set before the signal, so that closes caused by quitting are not caught again.
    m_quitting = true;
    m_icon.hide();
    emit quitRequested();
}

void WindowTray::showWindow()
{
    m_icon.hide();
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

bool WindowTray::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Close || m_quitting || !m_settings->keepInTray())
        return QObject::eventFilter(watched, event);
    // The icon comes first: if it cannot be shown, the window closes normally.
    if (!m_icon.show())
        return QObject::eventFilter(watched, event);
    event->ignore();
    m_window->hide();
    return true;
}
