#include "components/web_engine_warm_up.h"
#include "router/navigator.h"
#include <QQmlComponent>
#include <QQmlEngine>

namespace {
bool g_done = false;
} // namespace

WebEngineWarmUp::WebEngineWarmUp(QQmlEngine *engine) : QObject(engine), m_engine(engine)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleMs);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (Navigator::instance()->currentScreen() == QLatin1String("MyCourses"))
            warmUp(m_engine);
    });
    connect(Navigator::instance(), &Navigator::stackChanged, this, &WebEngineWarmUp::followNavigation);
    followNavigation();
}

void WebEngineWarmUp::enable(QQmlEngine *engine)
{
    new WebEngineWarmUp(engine);
}

void WebEngineWarmUp::followNavigation()
{
    if (g_done)
        return;
    if (Navigator::instance()->currentScreen() == QLatin1String("MyCourses"))
        m_idle.start();
    else
        m_idle.stop();
}

void WebEngineWarmUp::warmUp(QQmlEngine *engine)
{
    if (g_done || !engine)
        return;
    g_done = true;
    // The web view of the content pages, compiled in the background and kept with the engine (so
    // the pages find it compiled); compiling it loads the engine's module and libraries. Nothing
    // is created from it.
    auto *view = new QQmlComponent(engine, QUrl("qrc:/qt/qml/Quillbrook/components/ContentWebView.qml"),
                                   QQmlComponent::Asynchronous, engine);
    auto finished = [view] {
        if (view->isError())
            qWarning("The web engine could not be warmed up: %s", qPrintable(view->errorString()));
    };
    if (view->isLoading())
        connect(view, &QQmlComponent::statusChanged, view, finished);
    else
        finished();
}
