// Runs the demo backend in-process and, interleaved run by run, measures
//  - bare: a QML MediaPlayer + VideoOutput given the demo's DASH master and play(), until the
//    first video frame is on screen;
//  - app: a tap on the demo's Premium row (the content fetch, the stream addresses, the player
//    page built as the navigator builds it, play pressed as soon as the page is there), until
//    the first video frame is on screen.
// Then opens and closes the bare player and the player page 20 times each and prints resident
// memory after the first and the last close.
#include "bench_support.h"
#include "content/recorded_video_item.h"
#include "demo_session.h"
#include "qml_warning_rule.h"
#include "router/navigator.h"
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
QQuickItem *findVideoOutput(QQuickItem *root)
{
    if (!root)
        return nullptr;
    if (QByteArray(root->metaObject()->className()).contains("VideoOutput"))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findVideoOutput(child))
            return found;
    return nullptr;
}

// Waits until the video output under `root` has a frame and the window has shown it; false
// after 30 s.
bool waitForFirstFrame(ScreenHost &host)
{
    QQuickItem *output = nullptr;
    QDeadlineTimer deadline(30000);
    spin([&] { return (output = findVideoOutput(host.screen())) || deadline.hasExpired(); });
    if (!output)
        return false;
    auto *sink = output->property("videoSink").value<QVideoSink *>();
    bool framed = sink && sink->videoFrame().isValid();
    // Connections to this function's locals end with it: frames keep coming after it returns.
    const QMetaObject::Connection frames =
        QObject::connect(sink, &QVideoSink::videoFrameChanged, &host.window(), [&] { framed = true; });
    spin([&] { return framed || deadline.hasExpired(); });
    QObject::disconnect(frames);
    if (!framed)
        return false;
    return nextFrameShown(host.window(), deadline);
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const char *kBare = R"(import QtQuick
import QtMultimedia
Item {
    property alias source: player.source
    MediaPlayer { id: player; videoOutput: output }
    VideoOutput { id: output; anchors.fill: parent }
    function play() { player.play() }
})";

// The QML text as a file of its own (the engine loads data: addresses asynchronously).
QUrl qmlFile(const char *qml)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath("bare.qml");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(qml);
    return QUrl::fromLocalFile(path);
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Any warning the QML engine prints fails the run.
    QmlWarningRule::installForProgram();
    QQuickStyle::setStyle("Material");
    std::unique_ptr<demo::DemoServer> server;
    std::unique_ptr<TestEnv> env;
    if (!startDemo(server, env) || !signInToDemo("student")) {
        std::fprintf(stderr, "The demo backend did not start\n");
        return 1;
    }
    const QString stream = server->baseUrl() + "/media/stream/dash/master.mpd";
    const QSize size(960, 600);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    const QUrl bareQml = qmlFile(kBare);

    auto openBare = [&] {
        auto host = std::make_unique<ScreenHost>(bareQml, QVariantMap{}, size);
        host->screen()->setProperty("source", stream);
        QMetaObject::invokeMethod(host->screen(), "play");
        return host;
    };
    auto bare = [&]() -> double {
        QElapsedTimer clock;
        clock.start();
        auto host = openBare();
        return waitForFirstFrame(*host) ? clock.nsecsElapsed() / 1e6 : -1;
    };
    auto tapToFrame = [&]() -> double {
        std::unique_ptr<ScreenHost> host;
        QElapsedTimer clock;
        auto connection = QObject::connect(Navigator::instance(), &Navigator::pushRequested,
                                           [&](const QUrl &page, const QVariantMap &properties) {
                                               host = std::make_unique<ScreenHost>(page, properties, size);
                                               QMetaObject::invokeMethod(host->screen(), "togglePlay");
                                           });
        clock.start();
        RecordedVideoItem item;
        item.setContent(ContentModel::fromJson({{"id", "5102"}, {"type", "RecordedVideos"}}));
        item.tap();
        spin([&] { return bool(host) || clock.elapsed() > 30000; });
        QObject::disconnect(connection);
        const double ms = host && waitForFirstFrame(*host) ? clock.nsecsElapsed() / 1e6 : -1;
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        return ms;
    };

    bare(); // warm-up: the media stack and the stream's first segments
    tapToFrame();
    QList<double> bareMs, appMs, ratios;
    for (int i = 0; i < runs; ++i) {
        const double b = bare(), a = tapToFrame();
        if (b <= 0 || a <= 0) {
            std::fprintf(stderr, "No video frame within 30 s\n");
            return 1;
        }
        bareMs << b;
        appMs << a;
        ratios << a / b;
    }
    std::printf("First video frame on screen, median of %d interleaved pairs:\n", runs);
    std::printf("  bare MediaPlayer + VideoOutput %7.1f ms\n", median(bareMs));
    std::printf("  Premium row tap                %7.1f ms   ratio %.2fx [%.2f .. %.2f] (goal <= 1.5x)\n",
                median(appMs), median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));

    // Resident memory over 20 open/close cycles; the allocator's free lists are given back
    // before each reading (unless BENCH_NO_TRIM is set), so only what is still held counts.
    auto cycles = [&](auto open) -> std::pair<double, double> {
        double afterFirst = 0;
        for (int cycle = 1; cycle <= 20; ++cycle) {
            {
                std::unique_ptr<ScreenHost> host = open();
                if (!host->screen() || !waitForFirstFrame(*host))
                    return {-1, -1};
                pump(300);
            }
            pump(300);
            if (!qEnvironmentVariableIsSet("BENCH_NO_TRIM"))
                malloc_trim(0);
            if (cycle == 1)
                afterFirst = residentMiB();
        }
        return {afterFirst, residentMiB()};
    };
    const auto [bareFirst, bareLast] = cycles(openBare);
    const auto [appFirst, appLast] = cycles([&] {
        auto host = std::make_unique<ScreenHost>(
            Route::InAppVideoPlayer,
            QVariantMap{{"streamUrl", stream}, {"watermarkText", "1001_student@quillbrook.test"}}, size);
        QMetaObject::invokeMethod(host->screen(), "togglePlay");
        return host;
    });
    if (bareFirst < 0 || appFirst < 0)
        return 1;
    std::printf("20 open/close cycles, resident after the 1st and the 20th close:\n");
    std::printf("  bare MediaPlayer %7.1f -> %7.1f MiB   growth %+.1f MiB\n", bareFirst, bareLast,
                bareLast - bareFirst);
    std::printf("  player page      %7.1f -> %7.1f MiB   growth %+.1f MiB (goal <= 15 MB)\n", appFirst, appLast,
                appLast - appFirst);
    return QmlWarningRule::exitCode(0);
}
