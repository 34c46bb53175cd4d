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

void Navigator::pushNamed(const QString &name, const QVariant &argument)
{
    const PageRoute route = RouteGenerator::onGenerateRoute(name, argument);
    push(route.page, route.properties, route.screen);
}

void Navigator::push(const QUrl &page, const QVariantMap &properties, const QString &screen)
{
    m_screens.append(screen.isEmpty() ? page.fileName().section('.', 0, 0) : screen);
    // The page is built at once: what it starts is its own, not the work of whoever navigated.
    detached([&] { emit pushRequested(page, properties); });
    emit stackChanged();
}

void Navigator::pushNamedAndRemoveAll(const QString &name, const QVariant &argument)
{
    const PageRoute route = RouteGenerator::onGenerateRoute(name, argument);
    pushAndRemoveAll(route.page, route.properties, route.screen);
}

void Navigator::pushAndRemoveAll(const QUrl &page, const QVariantMap &properties, const QString &screen)
{
    m_screens = {screen};
    detached([&] { emit replaceAllRequested(page, properties); });
    emit stackChanged();
}

void Navigator::pop()
{
    if (m_screens.size() <= 1)
        return;
    m_screens.removeLast();
    emit popRequested();
    emit stackChanged();
}
