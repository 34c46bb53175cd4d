#include "router/navigator.h"
#include "utils/guarded.h"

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
    m_stack.append({route.route, route.screen});
    // The page is built at once: what it starts is its own, not the work of whoever navigated.
    detached([&] { emit pushRequested(route.page, route.properties); });
    emit stackChanged();
}

void Navigator::pushNamedAndRemoveAll(const QString &name, const QVariant &argument)
{
    const PageRoute route = RouteGenerator::onGenerateRoute(name, argument);
    m_stack = {{route.route, route.screen}};
    detached([&] { emit replaceAllRequested(route.page, route.properties); });
    emit stackChanged();
}

void Navigator::pop()
{
    if (m_stack.size() <= 1)
        return;
    m_stack.removeLast();
    emit popRequested();
    emit stackChanged();
}
