/*
 * Creates an OpenGL context on a worker thread and registers it as the global share context. The
 * worker hands over m_context without a lock, so install() and the destructor read it only after
 * wait(). If creation fails, it stays null and install() registers nothing.
 */
#include "shared_gl_context.h"
#include <QOpenGLContext>

QT_BEGIN_NAMESPACE
// Exported by QtGui; the web engine and QtGui itself use the same pair.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

SharedGlContext::SharedGlContext()
{
    QThread *uiThread = QThread::currentThread();
    m_worker.reset(QThread::create([this, uiThread] {
        auto *context = new QOpenGLContext;
        context->setFormat(QSurfaceFormat::defaultFormat());
        if (!context->create()) {
            delete context;
            return;
        }
        // A QObject can only be pushed away by the thread it lives in, so the worker does this
        // itself.
        context->moveToThread(uiThread);
        m_context = context;
    }));
    m_worker->start();
}

void SharedGlContext::install()
{
    m_worker->wait();
    if (m_context && !qt_gl_global_share_context())
        qt_gl_set_global_share_context(m_context);
}

SharedGlContext::~SharedGlContext()
{
    m_worker->wait();
    // Unregistered before the delete, so that the global pointer does not dangle.
    if (qt_gl_global_share_context() == m_context)
        qt_gl_set_global_share_context(nullptr);
    delete m_context;
}
