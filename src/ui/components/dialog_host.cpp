/*
 * Turns a request from C++ or QML into a MessageDialog created on the spot in the focused window,
 * or else in the first visible one. A repeat of the dialog still showing is dropped; other
 * requests are recorded and signalled before a window is looked for, so they count even when
 * nothing can be drawn.
 */
#include "components/dialog_host.h"
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

DialogHost *DialogHost::instance()
{
    static DialogHost *host = new DialogHost;
    return host;
}

DialogHost *DialogHost::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would take the singleton as its own and delete it on shutdown.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QQuickWindow *DialogHost::targetWindow()
{
    if (auto *focused = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow()))
        return focused;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick->isVisible())
            return quick;
    return nullptr;
}

static QQmlEngine *engineOf(QQuickWindow *window)
{
    if (QQmlEngine *engine = qmlEngine(window))
        return engine;
    // A window created from C++ may have no engine of its own, so the items directly under its
    // root are asked.
    for (QQuickItem *child : window->contentItem()->childItems())
        if (QQmlEngine *engine = qmlEngine(child))
            return engine;
    return nullptr;
}

void DialogHost::show(const QString &title, const QString &text, const QString &button)
{
    // Several screens may react to the same event (every session watcher to one expiry): the
    // student sees its dialog once.
    if (m_current && m_current->property("visible").toBool() && m_current->property("title") == title
        && m_current->property("text") == text && m_current->property("buttonText") == button)
        return;
    m_history.append({title, text, button});
    emit dialogRequested(title, text, button);

    QQuickWindow *window = targetWindow();
    QQmlEngine *engine = window ? engineOf(window) : nullptr;
    if (!engine)
        return;
    QQmlComponent component(engine, QUrl("qrc:/qt/qml/Quillbrook/components/MessageDialog.qml"));
    QObject *dialog = component.createWithInitialProperties({{"title", title},
                                                             {"text", text},
                                                             {"buttonText", button},
                                                             {"parent", QVariant::fromValue(window->contentItem())}});
    if (!dialog) {
        qWarning() << component.errors();
        return;
    }
    // Ties the dialog's life to the window; having a parent also keeps it from being garbage
    // collected despite the JavaScript ownership set next.
    dialog->setParent(window->contentItem());
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::JavaScriptOwnership);
    m_current = dialog;
    QMetaObject::invokeMethod(dialog, "open");
}
