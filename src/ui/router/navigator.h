#pragma once
#include "router/route_generator.h"
#include <QList>
#include <QObject>
#include <QQmlEngine>

// Owns the page stack; the root StackView draws what it announces.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(QString currentScreen READ currentScreen NOTIFY stackChanged)
public:
    static Navigator *instance();
    static Navigator *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void pushNamed(const QString &name, const QVariant &argument = {});
    // Replaces the whole stack with the named route.
    Q_INVOKABLE void pushNamedAndRemoveAll(const QString &name, const QVariant &argument = {});
    Q_INVOKABLE void pop();

    int depth() const { return int(m_stack.size()); }
    // The route name of the page on top ("" for the error page or an empty stack).
    QString currentRoute() const { return m_stack.isEmpty() ? QString() : m_stack.last().route; }
    QString currentScreen() const { return m_stack.isEmpty() ? QString() : m_stack.last().screen; }
    QStringList screens() const;

signals:
    void pushRequested(const QUrl &page, const QVariantMap &properties);
    void replaceAllRequested(const QUrl &page, const QVariantMap &properties);
    void popRequested();
    void stackChanged();

private:
    struct Entry
    {
        QString route;
        QString screen;
    };

    explicit Navigator(QObject *parent = nullptr) : QObject(parent) {}
    QList<Entry> m_stack;
};
