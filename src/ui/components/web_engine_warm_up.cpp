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
    // Compiled in the background; the libraries and the module stay loaded once it is ready.
    auto *module = new QQmlComponent(engine, QUrl("qrc:/qt/qml/Quillbrook/components/WebEngineWarmUp.qml"),
                                     QQmlComponent::Asynchronous, engine);
    auto finished = [module] {
        if (module->isError())
            qWarning("The web engine could not be warmed up: %s", qPrintable(module->errorString()));
        if (!module->isLoading())
            module->deleteLater();
    };
    if (module->isLoading())
        connect(module, &QQmlComponent::statusChanged, module, finished);
    else
        finished();
}
