#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

class QQuickWindow;

// Shows a message dialog (title, scrollable text, optional single button) over the current
// window. The dialog belongs to the window, not to a screen, so it stays up when the screen
// that asked for it is replaced. Without a button it closes on a tap outside it.
class DialogHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    struct Shown
    {
        QString title;
        QString text;
        QString button;
    };

    static DialogHost *instance();
    static DialogHost *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void show(const QString &title, const QString &text, const QString &button = {});

    // Every dialog asked for in this run, oldest first (tests read what the student saw).
    QList<Shown> history() const { return m_history; }
    void clearHistory() { m_history.clear(); }
    // The dialog item drawn last, while it is alive.
    QObject *current() const { return m_current; }

signals:
    void dialogRequested(const QString &title, const QString &text, const QString &button);

private:
    explicit DialogHost(QObject *parent = nullptr) : QObject(parent) {}
    static QQuickWindow *targetWindow();

    QList<Shown> m_history;
    QPointer<QObject> m_current;
};
