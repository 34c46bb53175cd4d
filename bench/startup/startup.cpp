// Times whole processes from exec to exit-after-first-frame: a bare Material window and the app,
// interleaved run by run (so drift on a shared machine touches both alike), and prints each
// one's median, the median of the per-pair ratios and their spread.
//   bench-startup [runs]   (run under Xvfb or with QT_QPA_PLATFORM=offscreen)
// Both run in a D-Bus session, as on a desktop: without one, every D-Bus client (the toolkit's,
// the credential store's) spawns dbus-launch to look for one. Outside a session this starts a
// private bus for the run.
#include "child_process.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Milliseconds from start to exit of one run, or -1 when it failed (also when the QML engine
// printed a warning: its output is passed on and read).
double runOnce(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    const bool finished = process.waitForFinished(60000);
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool engineWarned = passOnErrorsAndFindEngineWarning(process);
    if (!finished || process.exitCode() != 0 || engineWarned) {
        std::fprintf(stderr, "%s failed (exit %d%s)\n", qPrintable(program), process.exitCode(),
                     engineWarned ? ", the QML engine printed a warning" : "");
        return -1;
    }
    return ms;
}

// A private session bus, unless the environment names one already.
class SessionBus
{
public:
    explicit SessionBus(QProcessEnvironment &env)
    {
        if (env.contains("DBUS_SESSION_BUS_ADDRESS"))
            return;
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (m_daemon.waitForReadyRead(10000))
            env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(m_daemon.readLine().trimmed()));
        else
            std::fprintf(stderr, "no dbus-daemon: running without a session bus\n");
    }
    ~SessionBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

private:
    QProcess m_daemon;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LMS_API_BASE_URL", "http://127.0.0.1:9");
    env.insert("LMS_SYSTEM_ACCESS_TOKEN", "bench");
    env.insert("LMS_DATA_DIR", data.path());
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.insert("QT_LOGGING_RULES", "quillbrook.debug=false");
    SessionBus bus(env);
    const QStringList appArgs{"--quit-after-first-frame"};
    // One warm-up of each so both start from a warm file cache.
    if (runOnce(BARE_WINDOW, {}, env) < 0 || runOnce(APP, appArgs, env) < 0)
        return 1;
    std::vector<double> bare, lms, ratios;
    for (int i = 0; i < runs; ++i) {
        // Which program goes first alternates, so neither always follows the other.
        const bool bareFirst = i % 2 == 0;
        const double first = bareFirst ? runOnce(BARE_WINDOW, {}, env) : runOnce(APP, appArgs, env);
        const double second = bareFirst ? runOnce(APP, appArgs, env) : runOnce(BARE_WINDOW, {}, env);
        if (first <= 0 || second <= 0)
            return 1;
        bare.push_back(bareFirst ? first : second);
        lms.push_back(bareFirst ? second : first);
        ratios.push_back(lms.back() / bare.back());
    }
    std::printf("bare Material window: %.1f ms (median of %d)\n", median(bare), runs);
    std::printf("quillbrook-lms:       %.1f ms (median of %d)\n", median(lms), runs);
    std::printf("ratio:                %.2fx, median of %d interleaved pairs [%.2f .. %.2f] (goal <= 1.10x)\n",
                median(ratios), runs, *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}
