#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>

class QQmlEngine;

// The first web page of a session also loads the web engine's libraries and QML module and
// compiles the content pages' web view. Once My Courses has been on screen, untouched by
// navigation, for kIdleMs, this does that in the background, once per run. It starts no web
// profile or view: the first profile starts the engine's browser side, which launches its two
// zygote helper processes and waits for them; that is most of what the first page still waits
// for, but it holds several times more memory at idle than this warm-up (bench-viewers prints
// both on its reference line).
//
// Off unless enabled (the app enables it; tests and benches that want it call warmUp()).
class WebEngineWarmUp : public QObject
{
public:
    static constexpr int kIdleMs = 3000;

    // Follows the navigator from now on, warming up in `engine` after My Courses has idled.
    static void enable(QQmlEngine *engine);
    // Starts loading the module in `engine` now (a second call does nothing).
    static void warmUp(QQmlEngine *engine);

private:
    explicit WebEngineWarmUp(QQmlEngine *engine);
    void followNavigation();

    QPointer<QQmlEngine> m_engine;
    QTimer m_idle;
};
