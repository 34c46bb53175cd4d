// Opens the course detail screen of a course with 200 chapters again and again, alternating two
// ways: online, with the tab's chapters in the shared cache (only the course itself is asked
// for), and with the backend gone, where the screen shows the outline kept on disk. Each run is
// timed from the screen's creation to the first frame that shows the chapter list (wall time),
// and the medians and their ratio are printed beside the goal.
#include "bench_support.h"
#include "course_detail/course_detail_controller.h"
#include "fake_backend.h"
#include "screen_bench.h"
#include "screen_host.h"
#include "store/outline_cache.h"
#include "test_support.h"
#include <QElapsedTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
QByteArray tab(int chapters)
{
    QByteArray children;
    for (int i = 0; i < chapters; ++i)
        children += QByteArray(i ? "," : "") + R"({"id":")" + QByteArray::number(1000 + i)
            + R"(","type":"directory","title":"Chapter )" + QByteArray::number(i) + R"("})";
    return R"({"id":"100","type":"directory","data":{"children":[)" + children + "]}}";
}

// Milliseconds from creating the screen to the first frame with its chapter list; -1 on timeout.
double openUntilShown(bool expectOffline)
{
    QElapsedTimer clock;
    clock.start();
    ScreenHost host(Route::Course, QString("pv-1"), QSize(1100, 760));
    auto *controller = host.screen()->findChild<CourseDetailController *>();
    const QDeadlineTimer deadline(10000);
    spin([&] {
        return deadline.hasExpired()
            || (controller->loadState() == ScreenController::LoadState::Loaded && controller->offline() == expectOffline
                && controller->rows()->rowCount() > 0);
    });
    if (!nextFrameShown(host.window(), deadline))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    ScreenBenchApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 21;

    FakeBackend backend;
    TestEnv env(backend.baseUrl());
    env.signIn(R"({"id":"bench"})");
    bool down = false;
    const auto serve = [&](const QString &path, const QByteArray &payload) {
        backend.on("GET", path, [&down, payload](const FakeBackend::Request &) {
            return down ? FakeBackend::dropped() : FakeBackend::payload(payload);
        });
    };
    serve(
        "/productvariant/pv-1",
        R"({"productVariantID":"pv-1","productVariantTitle":"Bench","productVariantItems":[{"id":"100","title":"Tab"}]})");
    serve("/content/100", tab(200));

    // Warm-up: the first visit fetches the tab into the shared cache and keeps the outline.
    if (openUntilShown(false) < 0) {
        std::fprintf(stderr, "the online outline did not show\n");
        return 1;
    }
    OutlineCache::instance().waitForWrites();

    QList<double> online, offline;
    for (int i = 0; i < runs; ++i) {
        down = false;
        const double on = openUntilShown(false);
        down = true;
        const double off = openUntilShown(true);
        if (on < 0 || off < 0) {
            std::fprintf(stderr, "run %d: the outline did not show (online %.1f, offline %.1f)\n", i, on, off);
            return 1;
        }
        online << on;
        offline << off;
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf("run %d online %.2f ms offline %.2f ms\n", i, on, off);
    }
    QList<double> ratios;
    for (int i = 0; i < runs; ++i)
        ratios << offline[i] / online[i];
    std::printf("Course outline of 200 chapters, screen creation to first frame with the chapters (%d runs)\n", runs);
    std::printf("online, tab from the shared cache  median %7.2f ms\n", median(online));
    std::printf("offline, the saved copy            median %7.2f ms\n", median(offline));
    std::printf("ratio offline / online             median %7.3f   (goal: at most 1.2)\n", median(ratios));
    return ScreenBenchApplication::exitCode(0);
}
