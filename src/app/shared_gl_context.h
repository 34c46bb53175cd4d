#pragma once
#include <QThread>
#include <memory>

class QOpenGLContext;

// The web views need every window's GL context to share with one global context that exists
// before the first window's. Qt makes that context inside the application object's constructor
// when Qt::AA_ShareOpenGLContexts is set first, and making a GL context loads the GL driver: tens
// of milliseconds on the UI thread before anything else can start. This makes it on a worker
// while the UI thread loads the first screen instead, and installs it where Qt Quick and the web
// engine look for it (the attribute stays unset: set after the application object, Qt warns).
//
// Declare it after the application object and before the QML engine: it outlives the windows,
// and goes before the platform integration.
class SharedGlContext
{
public:
    // Starts the worker; the application object must exist.
    SharedGlContext();
    ~SharedGlContext();
    // Waits for the worker and installs the context. Call after the first screen is loaded and
    // before the event loop, where the first window makes its own context.
    void install();

private:
    std::unique_ptr<QThread> m_worker;
    QOpenGLContext *m_context = nullptr;
};
