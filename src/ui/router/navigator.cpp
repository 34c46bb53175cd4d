#include "router/navigator.h"
#include "utils/guarded.h"
#include <utility>

Navigator *Navigator::instance()
{
    static Navigator *navigator = new Navigator;
    return navigator;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QStringList Navigator::screens() const
{
    QStringList names;
    for (const Entry &entry : m_stack)
        names.append(entry.screen);
    return names;
}

void Navigator::pushNamed(const QString &name, const QVariant &argument)
{
    const PageRoute route = RouteGenerator::onGenerateRoute(name, argument);
    dropPrepared(route.page);
    buildPrepared(); // the pushed page, asked for and not built yet: built now, then handed over
    m_stack.append({route.route, route.screen, {}});
    // The page is built at once: what it starts is its own, not the work of whoever navigated.
    detached([&] { emit pushRequested(route.page, route.properties); });
    dropPrepared();
    emit stackChanged();
}

void Navigator::pushNamedAndRemoveAll(const QString &name, const QVariant &argument)
{
    const PageRoute route = RouteGenerator::onGenerateRoute(name, argument);
    dropPrepared(route.page);
    buildPrepared();
    const QList<Entry> removed = std::exchange(m_stack, {{route.route, route.screen, {}}});
    detached([&] { emit replaceAllRequested(route.page, route.properties); });
    dropPrepared();
    deletePages(removed);
    emit stackChanged();
}

void Navigator::pop()
{
    if (m_stack.size() <= 1)
        return;
    const Entry removed = m_stack.takeLast();
    dropPrepared();
    emit popRequested();
    deletePages({removed});
    emit stackChanged();
}

void Navigator::prepare(const QString &name)
{
    const PageRoute route = RouteGenerator::onGenerateRoute(name);
    if (m_prepared.page == route.page)
        return;
    dropPrepared();
    m_prepared = {route.page, route.properties, {}, false};
    // Queued: what the caller has just started (a request) goes out before the page is built.
    QMetaObject::invokeMethod(this, &Navigator::buildPrepared, Qt::QueuedConnection);
}

void Navigator::buildPrepared()
{
    if (m_prepared.page.isEmpty() || m_prepared.item || m_prepared.asked)
        return;
    m_prepared.asked = true;
    emit prepareRequested(m_prepared.page, m_prepared.properties);
}

void Navigator::holdPrepared(const QUrl &page, QQuickItem *item)
{
    if (!item)
        return;
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    if (page != m_prepared.page || m_prepared.item) {
        item->deleteLater();
        return;
    }
    m_prepared.item = item;
}

QQuickItem *Navigator::takePrepared(const QUrl &page)
{
    if (page != m_prepared.page || !m_prepared.item || m_stack.isEmpty())
        return nullptr;
    QQuickItem *item = m_prepared.item;
    m_prepared = {};
    m_stack.last().preparedPage = item;
    return item;
}

void Navigator::dropPrepared(const QUrl &keep)
{
    if (m_prepared.page == keep)
        return;
    if (m_prepared.item)
        m_prepared.item->deleteLater();
    m_prepared = {};
}

// The root's stack has let go of them; the pages it built itself it deletes on its own.
void Navigator::deletePages(const QList<Entry> &removed)
{
    for (const Entry &entry : removed)
        if (entry.preparedPage)
            entry.preparedPage->deleteLater();
}
