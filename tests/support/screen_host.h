#pragma once
#include "router/route_generator.h"
#include "test_support.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// One screen, built from its route as the navigator builds it, filling a window of its own.
// The window is shown; screen() is null when the page did not load (error() says why).
class ScreenHost
{
public:
    ScreenHost(const QString &routeName, const QVariant &argument, QSize size)
        : ScreenHost(RouteGenerator::onGenerateRoute(routeName, argument), size)
    {}
    // A piece of a screen, or a page given properties of the test's choosing, by its QML file.
    ScreenHost(const QString &qmlFile, QSize size, const QVariantMap &properties = {})
        : ScreenHost(PageRoute{{}, {}, QUrl("qrc:/qt/qml/Quillbrook/" + qmlFile), properties}, size)
    {}
    // A page as the navigator announces it.
    ScreenHost(const QUrl &page, const QVariantMap &properties, QSize size)
        : ScreenHost(PageRoute{{}, {}, page, properties}, size)
    {}

    ScreenHost(const PageRoute &route, QSize size)
    {
        m_engine.addImportPath("qrc:/qt/qml");
        m_window.resize(size);
        QQmlComponent component(&m_engine, route.page);
        if (component.isError()) {
            m_error = component.errorString();
            return;
        }
        m_screen.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(route.properties)));
        if (!m_screen) {
            m_error = component.errorString();
            return;
        }
        m_screen->setParentItem(m_window.contentItem());
        m_screen->setSize(m_window.size());
        m_window.show();
    }

    QQuickItem *screen() const { return m_screen.get(); }
    QQuickWindow &window() { return m_window; }
    QString error() const { return m_error; }

private:
    // Declared so that the screen goes first, then its window, then the engine.
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_screen;
    QString m_error;
};

// Saves the window as <LMS_SCREENSHOT_DIR>/<name>.png when that variable is set (run under Xvfb
// for the full Material look).
inline void shoot(ScreenHost &host, const QString &name)
{
    const QString dir = qEnvironmentVariable("LMS_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    runEventsFor(800);
    QVERIFY(host.window().grabWindow().save(dir + "/" + name + ".png"));
}
