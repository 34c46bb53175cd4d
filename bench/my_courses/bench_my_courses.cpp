// My Courses with a large account on the real path: the course store loads /user/me from a
// loopback server (on its own thread, so serving the bytes costs the app nothing), the list
// model sorts the tabs, the screen draws. The basic render loop puts each frame's sync and
// render on the UI thread, so the UI thread's CPU time is the whole of the app's own work.
//
//   transfer:  from the reload call until the reply's last byte is readable (wall time)
//   load:      from that moment to the first frame swapped with the list: JSON parse,
//              records, tab sort, model reset, view and delegates for the visible rows,
//              render. First sign-in: no cached list. "wall" is elapsed, "cpu" UI-thread CPU.
//   network:   without a cached list, from the reload call to the first frame with the list
//   cached:    a start with last run's list in the cache, from the reload call to the first
//              frame with the cached list (the cache read and the draw)
//   parse:     the reply bytes read into records alone by the generic JSON parser and the
//              records' fromJson (what the load did before it read the text itself): the
//              floor the load is measured against
//   reader:    the same bytes read by the text reader the load uses, and its share of the load
//   tab:       UI-thread CPU time from a tab change to the next frame swapped
//
// Each load starts as a process start does, with no list in the store or on screen.
// Each figure is the median of several runs after one warm-up.
// Usage: bench-my-courses [COUNT WIDTH]   (default: 1,000 and 5,000 courses at 649 and 1400 px)
// Run under Xvfb: xvfb-run -a -s "-screen 0 1600x1000x24" bench-my-courses
#include "bench_support.h"
#include "course_reply.h"
#include "courses/my_courses_controller.h"
#include "fake_backend.h"
#include "models/course_records_reader.h"
#include "models/user_model.h"
#include "net/api.h"
#include "qml_warning_rule.h"
#include "screen_host.h"
#include "store/product_Variants.module.h"
#include "test_support.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickStyle>
#include <QSemaphore>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The wall and UI-thread CPU clocks, read together.
struct Mark
{
    double wall = 0, cpu = 0;
    static Mark now(const QElapsedTimer &clock) { return {clock.nsecsElapsed() / 1e6, threadCpuMs()}; }
};

struct Figures
{
    double transfer, loadWall, loadCpu, network, cached, parse, reader, tabCpu;
    qint64 bytes;
};

Figures measure(int count, int width, int runs)
{
    const QByteArray reply = userReply(count);
    ServerThread server(reply);
    server.start();
    TestEnv env(server.baseUrl());
    PreferenceStore *preferences = env.preferences();
    awaitTask(preferences->setString("token", "tok1"));
    awaitTask(preferences->setString("auth_user", R"({"id":"u1","firstName":"Ada"})"));

    QList<double> parse;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const Json json = Json::parse(reply.constData(), reply.constData() + reply.size());
        const UserModel user = UserModel::fromJson(json["payload"]);
        parse << t.nsecsElapsed() / 1e6;
        if (user.productVariants->size() != count)
            qFatal("wrong course count");
    }
    QList<double> reader;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const std::optional<UserModel> user = CourseRecordsReader::userOfReply(reply);
        reader << t.nsecsElapsed() / 1e6;
        if (user->productVariants->size() != count)
            qFatal("wrong course count");
    }

    ScreenHost host(Route::MyCourses, {}, QSize(width, 900));
    QQuickItem *screen = host.screen();
    if (!screen)
        qFatal("%s", qPrintable(host.error()));
    QQuickWindow &window = host.window();
    auto *controller = screen->findChild<MyCoursesController *>();
    ProductVariantState *store = StoreRegistry::instance().productVariantState();
    spin([&] { return controller->loadState() == MyCoursesController::LoadState::Loaded; });
    // That load ends by writing its copy; the loads below write and remove it after that one.
    spin([&] { return preferences->containsKey(ProductVariantState::kCacheKey); });

    // The store notifies "Fectching", then "Fectched" for the cached list if there is one, then
    // "Fectched" for the fresh list.
    int notifications = 0;
    QElapsedTimer clock;
    clock.start();
    Mark notified; // the last notification's end
    QObject::connect(store, &BaseState::changed, &window, [&] {
        ++notifications;
        notified = Mark::now(clock);
    });

    // A frame shows what the scene held when it was synchronized: the notifications seen by
    // then, and when it was swapped. The frame that shows a list may start in the very event
    // that delivered the list, before the bench's loop looks again, so frames are noted as they
    // happen rather than asked for afterwards.
    int syncedNotifications = 0;
    int swappedNotifications = -1;
    Mark swappedAt;
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window, [&] { syncedNotifications = notifications; },
        Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        swappedNotifications = syncedNotifications;
        swappedAt = Mark::now(clock);
    });
    // The first frame swapped that shows the scene after `count` notifications (one is asked
    // for, should nothing on screen have changed).
    auto untilFrameAfter = [&](int count) {
        if (swappedNotifications < count)
            window.update();
        spin([&] { return swappedNotifications >= count; });
        return swappedAt;
    };
    // The next frame swapped.
    auto untilFrame = [&] {
        swappedNotifications = -1;
        untilFrameAfter(notifications);
    };
    untilFrame();
    // A process start shows no list before the load: the store holds none and the screen has
    // no list view yet. A stored null reads as no list; the copy the last load wrote (if any) is
    // then put back as it was.
    auto asAtStart = [&] {
        const std::optional<QByteArray> copy = awaitTask(preferences->readOwnFile(ProductVariantState::kCacheKey));
        awaitTask(preferences->setString(ProductVariantState::kCacheKey, QStringLiteral("null")));
        awaitTask(store->getFromLocalStorageIfAvailable());
        controller->courseModel().refresh();
        if (controller->hasCourses())
            qFatal("the screen still shows a list");
        if (copy)
            awaitTask(preferences->setString(ProductVariantState::kCacheKey, QString::fromUtf8(*copy)));
        else
            awaitTask(preferences->remove(ProductVariantState::kCacheKey));
        untilFrame();
    };
    // One load: its start, the moment the whole reply was readable, and the frame after the
    // fresh list reached the store.
    Mark cachedFrame;    // with a cached list: the first frame after it reached the store
    Mark cachedNotified; // and the end of the store's notification of it
    auto load = [&](Mark &start, Mark &bytes, Mark &frame) {
        const bool withCache = preferences->containsKey(ProductVariantState::kCacheKey);
        asAtStart();
        pump(20);
        notifications = 0;
        swappedNotifications = -1;
        bytes = {};
        start = Mark::now(clock);
        auto task = store->getCurrentUserProductVariants();
        // The /user/me request: the one reply of the client still running.
        QNetworkReply *pending = nullptr;
        spin([&] {
            for (QNetworkReply *reply : APIHelper::network()->findChildren<QNetworkReply *>())
                pending = reply->isFinished() ? pending : reply;
            return pending != nullptr;
        });
        auto markIfComplete = [&, pending] {
            if (bytes.wall == 0
                && pending->bytesAvailable() >= pending->header(QNetworkRequest::ContentLengthHeader).toLongLong())
                bytes = Mark::now(clock);
        };
        QObject::connect(pending, &QIODevice::readyRead, pending, markIfComplete);
        markIfComplete();
        if (withCache) {
            spin([&] { return notifications >= 2; });
            cachedNotified = notified;
            cachedFrame = untilFrameAfter(2);
        }
        spin([&] { return notifications >= (withCache ? 3 : 2); });
        frame = untilFrameAfter(withCache ? 3 : 2);
        if (bytes.wall == 0)
            qFatal("the reply's bytes were never seen (cache: %d)", int(withCache));
        spin([&] { return task.isReady(); }); // the cache write ends the load
        pump(20);
    };

    QList<double> transfer, loadWall, loadCpu, network, cached;
    for (int i = 0; i <= runs; ++i) {
        awaitTask(preferences->remove(ProductVariantState::kCacheKey));
        Mark start, bytes, frame;
        load(start, bytes, frame);
        if (i == 0)
            continue;
        transfer << bytes.wall - start.wall;
        network << frame.wall - start.wall;
        loadWall << frame.wall - bytes.wall;
        loadCpu << frame.cpu - bytes.cpu;
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf("load %d: wall %.1f cpu %.1f, of which to the store's notification wall %.1f cpu %.1f\n", i,
                        frame.wall - bytes.wall, frame.cpu - bytes.cpu, notified.wall - bytes.wall,
                        notified.cpu - bytes.cpu);
    }
    for (int i = 0; i <= runs; ++i) {
        Mark start, bytes, frame;
        load(start, bytes, frame);
        if (i == 0)
            continue;
        cached << cachedFrame.wall - start.wall;
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf("cached %d: wall %.1f cpu %.1f, of which to the store's notification wall %.1f cpu %.1f\n", i,
                        cachedFrame.wall - start.wall, cachedFrame.cpu - start.cpu, cachedNotified.wall - start.wall,
                        cachedNotified.cpu - start.cpu);
    }

    QList<double> tab;
    for (int i = 0; i <= runs * 3; ++i) {
        pump(10);
        const double cpu0 = threadCpuMs();
        controller->selectCourseTab((i + 1) % 3);
        untilFrame();
        if (i > 0)
            tab << threadCpuMs() - cpu0;
    }
    return {median(transfer), median(loadWall), median(loadCpu), median(network), median(cached),
            median(parse),    median(reader),   median(tab),     reply.size()};
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    // Any warning the QML engine prints fails the run.
    QmlWarningRule::installForProgram();
    QQuickStyle::setStyle("Material");
    // As shipped: developer output is off in release builds.
    QLoggingCategory::setFilterRules("quillbrook*=false");
    const int runs = 7;
    QList<int> counts{1000, 5000}, widths{649, 1400};
    if (argc == 3) {
        counts = {QByteArray(argv[1]).toInt()};
        widths = {QByteArray(argv[2]).toInt()};
    }
    std::printf("%-7s %-5s %8s %11s %10s %10s %8s %17s %9s %7s %10s %10s %20s %8s\n", "courses", "width", "reply KB",
                "transfer ms", "load wall", "load cpu", "parse ms", "load/parse (goal)", "reader ms", "share",
                "network ms", "cached ms", "cached/network (goal)", "tab cpu");
    for (int width : widths) {
        double load1000 = 0;
        for (int count : counts) {
            const Figures f = measure(count, width, runs);
            std::printf("%-7d %-5d %8lld %11.1f %10.1f %10.1f %8.1f %8.2fx (<=2.50) %9.1f %6.0f%% %10.1f %10.1f "
                        "%11.2fx (<=0.60) "
                        "%8.1f\n",
                        count, width, f.bytes / 1024, f.transfer, f.loadWall, f.loadCpu, f.parse, f.loadWall / f.parse,
                        f.reader, 100 * f.reader / f.loadWall, f.network, f.cached, f.cached / f.network, f.tabCpu);
            if (count == 1000)
                load1000 = f.loadWall;
            else if (load1000 > 0)
                std::printf("        %d/1000 load ratio (wall): %.2f\n", count, f.loadWall / load1000);
        }
    }
    return QmlWarningRule::exitCode(0);
}
