#pragma once
// The application a screen benchmark runs in.
#include "qml_warning_rule.h"
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickStyle>

// A GUI application set up as every screen bench wants it: each frame's sync and render on the
// UI thread (the basic render loop, so the UI thread's time is the whole of the app's work), the
// Material style, developer output off as in release builds, and any QML engine warning failing
// the run (return exitCode() from main).
class ScreenBenchApplication : public QGuiApplication
{
public:
    ScreenBenchApplication(int &argc, char **argv) : QGuiApplication(withBasicRenderLoop(argc), argv)
    {
        QmlWarningRule::installForProgram();
        QLoggingCategory::setFilterRules("quillbrook*=false");
        QQuickStyle::setStyle("Material");
    }
    static int exitCode(int code) { return QmlWarningRule::exitCode(code); }

private:
    // The render loop is chosen when the application is made, so it is set before.
    static int &withBasicRenderLoop(int &argc)
    {
        qputenv("QSG_RENDER_LOOP", "basic");
        return argc;
    }
};
