// Times whole processes from exec to exit-after-first-frame and prints the medians and ratio.
//   bench-startup [runs]   (run under Xvfb or with QT_QPA_PLATFORM=offscreen)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

static double medianMs(const QString &program, const QStringList &args, const QProcessEnvironment &env, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(program, args);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            std::fprintf(stderr, "%s failed (exit %d)\n", qPrintable(program), process.exitCode());
            return -1;
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LMS_API_BASE_URL", "http://127.0.0.1:9");
    env.insert("LMS_SYSTEM_ACCESS_TOKEN", "bench");
    env.insert("LMS_DATA_DIR", data.path());
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.insert("QT_LOGGING_RULES", "quillbrook.debug=false");
    // One warm-up of each so both start from a warm file cache.
    medianMs(BARE_WINDOW, {}, env, 1);
    medianMs(APP, {"--quit-after-first-frame"}, env, 1);
    const double bare = medianMs(BARE_WINDOW, {}, env, runs);
    const double lms = medianMs(APP, {"--quit-after-first-frame"}, env, runs);
    if (bare <= 0 || lms <= 0)
        return 1;
    std::printf("bare Material window: %.1f ms (median of %d)\n", bare, runs);
    std::printf("quillbrook-lms:       %.1f ms (median of %d)\n", lms, runs);
    std::printf("ratio:                %.2fx (target <= 1.25x)\n", lms / bare);
    return 0;
}
