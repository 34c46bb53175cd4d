#pragma once
#include "router/route_generator.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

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
    // Has the named route's page built next (once what the caller started has gone out), hidden
    // and not started, so that a later push of the route shows it at once instead of building it
    // then. Any other navigation drops it.
    void prepare(const QString &name);
    // The root hands over the page it built for prepare(); the one kept until then is dropped.
    Q_INVOKABLE void holdPrepared(const QUrl &page, QQuickItem *item);
    // The prepared page to draw for `page`, now owned by the page on top; null when there is none.
    Q_INVOKABLE QQuickItem *takePrepared(const QUrl &page);

    int depth() const { return int(m_stack.size()); }
    // The route name of the page on top ("" for the error page or an empty stack).
    QString currentRoute() const { return m_stack.isEmpty() ? QString() : m_stack.last().route; }
    QString currentScreen() const { return m_stack.isEmpty() ? QString() : m_stack.last().screen; }
    QStringList screens() const;

signals:
    void pushRequested(const QUrl &page, const QVariantMap &properties);
    void replaceAllRequested(const QUrl &page, const QVariantMap &properties);
    void popRequested();
    // The root builds the page (prepare()) and hands it over with holdPrepared().
    void prepareRequested(const QUrl &page, const QVariantMap &properties);
    void stackChanged();

private:
    struct Entry
    {
        QString route;
        QString screen;
        QPointer<QQuickItem> preparedPage; // the page drawn, when prepare() built it
    };
    struct Prepared
    {
        QUrl page;
        QVariantMap properties;
        QPointer<QQuickItem> item;
        bool asked = false; // prepareRequested has been emitted
    };

    explicit Navigator(QObject *parent = nullptr) : QObject(parent) {}
    // Drops the prepared page unless it is the one of `keep`.
    void dropPrepared(const QUrl &keep = {});
    void buildPrepared();
    static void deletePages(const QList<Entry> &removed);
    QList<Entry> m_stack;
    Prepared m_prepared;
};
