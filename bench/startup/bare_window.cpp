// The floor: a Material ApplicationWindow that prints "first frame" and quits on its first frame.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>

// Loads its window from an inline string, then stays in the event loop until a swapped frame ends
// it with code 0; QML that fails to load gives code 1 and no line.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle("Material");
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow { width: 1100; height: 760; visible: true; title: "bare"
            Label { anchors.centerIn: parent; text: "bare" } })");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    // The signal may come from the render thread; queuing it to app runs the lambda on the main
    // thread.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [] {
            std::fputs("first frame\n", stdout);
            // Piped output is block-buffered, so without this the line would arrive only at exit.
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    return app.exec();
}
