#pragma once
#include "qml_warning_rule.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QList>
#include <QQuickItem>
#include <QTest>
#include <unistd.h>

// Finding items of a rendered scene by objectName through the visual tree (list delegates have
// no QObject parent, so QObject::findChild misses them).
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// The first item under `root` (in item-tree order) of C++ class `className` (or a subclass)
// that `accept` takes.
template <typename F> QQuickItem *findByClass(QQuickItem *root, const char *className, F accept)
{
    if (!root)
        return nullptr;
    if (root->inherits(className) && accept(root))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findByClass(child, className, accept))
            return found;
    return nullptr;
}

// A page image of a PDF under `root` whose page has been drawn.
inline QQuickItem *renderedPdfPage(QQuickItem *root)
{
    return findByClass(root, "QQuickPdfPageImage", [](QQuickItem *i) { return i->property("status").toInt() == 1; });
}

// Visible items of that name under `root`, in item-tree order.
inline QList<QQuickItem *> visibleItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    if (!root)
        return out;
    if (root->objectName() == name && root->isVisible())
        out << root;
    for (QQuickItem *child : root->childItems())
        out << visibleItems(child, name);
    return out;
}

// Runs the event loop until `condition` holds or `ms` pass; returns the condition.
template <typename F> bool waitFor(F condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return condition();
}

// Types `text` into the window's focused item, one key per character (Qt Test has no string
// typing for windows).
inline void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// A test main for tests that open web views: the web engine needs shared GL contexts before the
// application object (as the app sets them), and no sandbox when run as root. The QML warning
// rule holds as in LMS_QUICK_TEST_MAIN.
#define LMS_WEB_ENGINE_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (geteuid() == 0)                                                                                            \
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                                               \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                                    \
        QGuiApplication app(argc, argv);                                                                               \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QmlWarningRule::exec(&test, argc, argv);                                                                \
    }
