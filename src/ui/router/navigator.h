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
    Q_INVOKABLE void push(const QUrl &page, const QVariantMap &properties = {}, const QString &screen = {});
    // Replaces the whole stack with the named route.
    Q_INVOKABLE void pushNamedAndRemoveAll(const QString &name, const QVariant &argument = {});
    // Replaces the whole stack with a page built directly.
    void pushAndRemoveAll(const QUrl &page, const QVariantMap &properties, const QString &screen);
    Q_INVOKABLE void pop();

    int depth() const { return int(m_screens.size()); }
    QString currentScreen() const { return m_screens.isEmpty() ? QString() : m_screens.last(); }
    QStringList screens() const { return m_screens; }

signals:
    void pushRequested(const QUrl &page, const QVariantMap &properties);
    void replaceAllRequested(const QUrl &page, const QVariantMap &properties);
    void popRequested();
    void stackChanged();

private:
    explicit Navigator(QObject *parent = nullptr) : QObject(parent) {}
    QStringList m_screens;
};
