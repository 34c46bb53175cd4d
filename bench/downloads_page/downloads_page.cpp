// bench-downloads-page [RUNS]   (default 15)
//  1,000 study materials saved from a loopback server in this process, then, alternating run by
//  run: the Downloads page (its rows grouped by course) and a bare ListView of 1,000 rows of the
//  same height, each timed from its creation to its first frame on screen (wall time). Prints
//  both medians and the median of the per-pair ratios (goal: at most 1.5).
#include "bench_support.h"
#include "fake_backend.h"
#include "net/offline_files.h"
#include "screen_bench.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "store/saved_materials.h"
#include "test_support.h"
#include <QElapsedTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
constexpr int kCount = 1000;

// The same number of rows, 56 pixels high like the page's, with one label each.
const QByteArray kBareList = R"(
import QtQuick
import QtQuick.Controls
ListView {
    model: 1000
    delegate: ItemDelegate { required property int index; width: ListView.view.width; height: 56; text: "Material " + index }
}
)";

// Milliseconds from building `host` to its first frame; -1 when no frame came.
template <typename Build> double firstFrame(Build build)
{
    QElapsedTimer clock;
    clock.start();
    auto host = build();
    if (!host->screen())
        return -1;
    const QDeadlineTimer deadline(10000);
    if (!nextFrameShown(host->window(), deadline))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    ScreenBenchApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;

    FakeBackend backend;
    TestEnv env(backend.baseUrl());
    QTemporaryDir dir;
    OfflineFiles::setRootForTests(dir.filePath("saved"));
    awaitTask(env.preferences()->setString("token", "tok1"));
    awaitTask(env.preferences()->setString("auth_user", R"({"id":"bench"})"));
    awaitTask(StoreRegistry::instance().authState()->checkIsAuthenticated());
    backend.on("GET", "/files/m.pdf", [](const FakeBackend::Request &request) {
        return FakeBackend::serveFile(request, FakeBackend::ServedFile{QByteArray(2048, 'x')});
    });
    SavedMaterials *saved = StoreRegistry::instance().savedMaterials();
    for (int i = 0; i < kCount; ++i)
        saved->save(QString::number(i), QString("course-%1").arg(i % 20),
                    QString("Course %1").arg(i % 20, 2, 10, QChar('0')),
                    QString("Material %1").arg(i, 4, 10, QChar('0')), backend.baseUrl() + "/files/m.pdf", true, "pdf");
    const QDeadlineTimer ready(120000);
    spin([&] { return ready.hasExpired() || (saved->totalBytes() == qint64(kCount) * 2048); });
    if (saved->totalBytes() != qint64(kCount) * 2048) {
        std::fprintf(stderr, "only %lld bytes saved\n", qlonglong(saved->totalBytes()));
        return 1;
    }

    const auto page = [] { return std::make_unique<ScreenHost>(Route::Downloads, QVariant(), QSize(1100, 800)); };
    QTemporaryDir qml;
    const QString bareFile = qml.filePath("BareList.qml");
    {
        QFile file(bareFile);
        file.open(QIODevice::WriteOnly);
        file.write(kBareList);
    }
    const auto bare = [&] {
        return std::make_unique<ScreenHost>(QUrl::fromLocalFile(bareFile), QVariantMap(), QSize(1100, 800));
    };
    // Warm-up: both components compiled once.
    if (firstFrame(page) < 0 || firstFrame(bare) < 0) {
        std::fprintf(stderr, "no first frame\n");
        return 1;
    }
    QList<double> pageMs, bareMs, ratios;
    for (int i = 0; i < runs; ++i) {
        const double b = firstFrame(bare);
        const double p = firstFrame(page);
        pump(50);
        bareMs << b;
        pageMs << p;
        ratios << p / b;
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf("run %d page %.2f ms bare %.2f ms\n", i, p, b);
    }
    std::printf("First frame with %d saved materials, 1100x800 (%d runs, interleaved)\n", kCount, runs);
    std::printf("bare ListView of %d rows     median %7.2f ms\n", kCount, median(bareMs));
    std::printf("Downloads page               median %7.2f ms\n", median(pageMs));
    std::printf("ratio page / bare            median %7.3f   (goal: at most 1.5)\n", median(ratios));
    return ScreenBenchApplication::exitCode(0);
}
