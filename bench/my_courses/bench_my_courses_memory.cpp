// Resident memory of the real My Courses screen with 0, 1,000 and 5,000 courses, beside a bare
// Material window, in one run. Each figure is the median of several fresh processes (children
// of this one); the reply is served from this process, so its bytes are not counted. A child
// reads its resident memory once the list is drawn, the cache copy written and the screen idle
// long enough for the app to hand freed heap back ("resident"), and after trimming the heap
// itself ("trimmed").
// Usage: bench-my-courses-memory [runs]   (under Xvfb)
#include "bench_support.h"
#include "course_reply.h"
#include "courses/my_courses_controller.h"
#include "qml_warning_rule.h"
#include "screen_host.h"
#include "store/product_Variants.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// Prints "<resident> <trimmed>" in MiB once the screen is drawn and settled.
void report(QQuickWindow &window)
{
    nextFrameShown(window, QDeadlineTimer(30000));
    pump(6000);
    const double resident = residentMiB();
    malloc_trim(0);
    std::printf("%.2f %.2f\n", resident, residentMiB());
}

int child(const QString &mode, const QString &baseUrl)
{
    const QSize size(649, 900);
    if (mode == "bare") {
        QTemporaryDir dir;
        QFile qml(dir.filePath("Bare.qml"));
        qml.open(QIODevice::WriteOnly);
        qml.write(
            "import QtQuick\nimport QtQuick.Controls\nPage { Label { anchors.centerIn: parent; text: \"bare\" } }\n");
        qml.close();
        ScreenHost host(QUrl::fromLocalFile(qml.fileName()), {}, size);
        report(host.window());
        return 0;
    }
    TestEnv env(baseUrl);
    PreferenceStore *preferences = env.preferences();
    awaitTask(preferences->setString("token", "tok1"));
    awaitTask(preferences->setString("auth_user", R"({"id":"u1","firstName":"Ada"})"));
    ScreenHost host(Route::MyCourses, {}, size);
    if (!host.screen())
        return 1;
    ProductVariantState *store = StoreRegistry::instance().productVariantState();
    QDeadlineTimer deadline(60000);
    // Shown, and the cache copy written (it ends the load).
    spin([&] {
        return deadline.hasExpired()
            || (store->status() == Status::Fetched && preferences->containsKey(ProductVariantState::kCacheKey));
    });
    preferences->waitForSaves();
    report(host.window());
    return 0;
}

struct Reading
{
    double resident = 0, trimmed = 0;
};

Reading median(QList<Reading> readings)
{
    QList<double> r, t;
    for (const Reading &x : readings) {
        r << x.resident;
        t << x.trimmed;
    }
    std::sort(r.begin(), r.end());
    std::sort(t.begin(), t.end());
    return {r[r.size() / 2], t[t.size() / 2]};
}

Reading measure(const QString &mode, const QString &baseUrl, int runs)
{
    QList<Reading> readings;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {"--child", mode, baseUrl});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            std::fprintf(stderr, "child %s failed\n", qPrintable(mode));
            return {-1, -1};
        }
        const QList<QByteArray> values = process.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        readings.append({values.value(0).toDouble(), values.value(1).toDouble()});
    }
    return median(readings);
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Any warning the QML engine prints fails the run.
    QmlWarningRule::installForProgram();
    QQuickStyle::setStyle("Material");
    QLoggingCategory::setFilterRules("quillbrook*=false");
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--child")
        return QmlWarningRule::exitCode(child(args[2], args[3]));

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const Reading bare = measure("bare", "", runs);
    std::printf("My Courses resident memory, median of %d fresh processes (MiB):\n", runs);
    std::printf("%-22s %10s %10s\n", "", "resident", "trimmed");
    std::printf("%-22s %10.1f %10.1f\n", "bare window", bare.resident, bare.trimmed);
    QList<std::pair<int, Reading>> screens;
    for (int count : {0, 1000, 5000}) {
        ServerThread server(userReply(count));
        server.start();
        const Reading r = measure("app", server.baseUrl(), runs);
        if (r.resident < 0)
            return 1;
        screens.append({count, r});
        std::printf("%-22s %10.1f %10.1f\n", qPrintable(QString("My Courses, %1 courses").arg(count)), r.resident,
                    r.trimmed);
    }
    auto perCourse = [&](int from, int to, bool trimmed) {
        const Reading a = screens[from].second, b = screens[to].second;
        const double mib = trimmed ? b.trimmed - a.trimmed : b.resident - a.resident;
        return mib * 1024 / (screens[to].first - screens[from].first);
    };
    std::printf("per course, 0 -> 5,000:     %.2f KiB resident, %.2f KiB trimmed (goal <= 4 KiB)\n",
                perCourse(0, 2, false), perCourse(0, 2, true));
    std::printf("per course, 1,000 -> 5,000: %.2f KiB resident, %.2f KiB trimmed\n", perCourse(1, 2, false),
                perCourse(1, 2, true));
    std::printf("5,000 courses over the bare window: %.1f MiB resident (goal <= 30 MiB)\n",
                screens[2].second.resident - bare.resident);
    return QmlWarningRule::exitCode(0);
}
