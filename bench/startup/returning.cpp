// A returning student's start: the real app with a stored session (its token in the credential
// store of a private D-Bus session, the user record and the cached course list in its data
// folder) against a loopback backend, timed from exec to the first frame that shows My Courses
// with the cached courses, beside a bare Material window's first frame, pair by pair (which of
// the two goes first alternates). Once with a backend that answers at once, once with 100 ms
// added to every reply.
//   bench-returning [pairs]   (run under Xvfb or with QT_QPA_PLATFORM=offscreen)
#include "child_process.h"
#include "fake_backend.h"
#include "my_courses/course_reply.h"
#include "platform/credential_store.h"
#include "platform/preference_store.h"
#include "store/product_Variants.module.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {
constexpr int kCourses = 24;
const char *kToken = "bench-session-token";

// Milliseconds from start to the line `announced` on the program's standard output, or -1 when
// it did not come, the program failed, or the QML engine printed a warning (its output is
// passed on and read).
double timeToLine(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                  const QByteArray &announced)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    double ms = -1;
    QByteArray out;
    while (ms < 0 && process.waitForReadyRead(30000)) {
        out += process.readAllStandardOutput();
        if (out.contains(announced + '\n'))
            ms = timer.nsecsElapsed() / 1e6;
    }
    const bool finished = process.waitForFinished(30000);
    const bool engineWarned = passOnErrorsAndFindEngineWarning(process);
    if (ms < 0 || !finished || process.exitCode() != 0 || engineWarned) {
        std::fprintf(stderr, "%s failed (exit %d%s%s)\n", qPrintable(program), process.exitCode(),
                     (ms < 0 ? ", never printed \"" + announced + "\"" : QByteArray()).constData(),
                     engineWarned ? ", the QML engine printed a warning" : "");
        return -1;
    }
    return ms;
}

// A private D-Bus session with an unlocked throwaway keyring (the credential store the app
// reads its token from), in folders of its own.
class KeyringSession
{
public:
    explicit KeyringSession(QProcessEnvironment &env)
    {
        m_bus.setStandardErrorFile(QProcess::nullDevice());
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!m_bus.waitForReadyRead(10000))
            return;
        const QString address = QString::fromUtf8(m_bus.readLine().trimmed());
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        QDir(m_home.path()).mkpath("runtime");
        QFile::setPermissions(m_home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", m_home.filePath("runtime"));
        QProcessEnvironment keyringEnv = env;
        keyringEnv.insert("HOME", m_home.path());
        keyringEnv.insert("XDG_DATA_HOME", m_home.filePath("share"));
        m_keyring.setProcessEnvironment(keyringEnv);
        m_keyring.setStandardOutputFile(QProcess::nullDevice());
        m_keyring.setStandardErrorFile(QProcess::nullDevice());
        m_keyring.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        if (!m_keyring.waitForStarted(10000))
            return;
        m_keyring.write("bench\n"); // the throwaway keyring's password
        m_keyring.waitForBytesWritten(5000);
        m_keyring.closeWriteChannel();
        // Until it owns its name, a call to the Secret Service would have the bus start another,
        // locked, keyring.
        for (QDeadlineTimer deadline(10000); !m_started && !deadline.hasExpired(); QThread::msleep(50))
            m_started = secretServiceOwned(env);
    }
    ~KeyringSession()
    {
        for (QProcess *process : {&m_keyring, &m_bus}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }
    bool started() const { return m_started; }

private:
    static bool secretServiceOwned(const QProcessEnvironment &env)
    {
        QProcess ask;
        ask.setProcessEnvironment(env);
        ask.start("dbus-send",
                  {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                   "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"});
        return ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true");
    }

    QTemporaryDir m_home;
    QProcess m_bus, m_keyring;
    bool m_started = false;
};

// Stores the session as a sign-in leaves it: the token in the credential store, the user record
// in the preference file and the course list in its cache file. Waits for a keyring that is
// still starting; false when it never answers.
bool storeSession(const QString &dataFolder, const QByteArray &userReplyBytes)
{
    const Json user = Json::parse(userReplyBytes.toStdString())["payload"];
    Json record = user;
    record.erase("productVariants");
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(100)) {
        auto probe = CredentialStore::keychain("quillbrook-lms");
        if (awaitTask(probe->write(PreferenceStore::kTokenKey, kToken))
            && awaitTask(probe->read(PreferenceStore::kTokenKey)) == QString(kToken))
            break;
    }
    PreferenceStore::configure(QDir(dataFolder).filePath("preferences.ini"),
                               CredentialStore::keychain("quillbrook-lms"));
    PreferenceStore *preferences = awaitTask(PreferenceStore::getInstance());
    if (preferences->getString(PreferenceStore::kTokenKey) != QString(kToken))
        return false;
    awaitTask(preferences->setString("auth_user", toQ(record.dump())));
    awaitTask(preferences->writeOwnFile(ProductVariantState::kCacheKey,
                                        QByteArray::fromStdString(user["productVariants"].dump())));
    preferences->waitForSaves();
    return true;
}

// A loopback backend on its own thread (serving costs the app under measure nothing) that answers
// a returning student's start, every reply `delayMs` late; it keeps the order of the requests.
class Backend : public QThread
{
public:
    explicit Backend(QByteArray me) : m_me(std::move(me)) {}
    ~Backend() override
    {
        quit();
        wait();
    }
    QString baseUrl()
    {
        m_ready.acquire();
        return m_baseUrl;
    }
    std::atomic<int> delayMs{0};
    QStringList takeRequests()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_requests, {});
    }

protected:
    void run() override
    {
        FakeBackend backend;
        FakeBackend::Reply me;
        me.body = m_me;
        const std::pair<const char *, FakeBackend::Reply> routes[] = {
            {"GET /systemparameters",
             FakeBackend::payload(R"({"Theme":"{\"PrimaryColor\":\"#1E5AA8\",\"SecondaryColor\":\"#F2A900\"}",)"
                                  R"("PrivacyPolicyUrl":"https://quillbrook.test/privacy"})")},
            {"POST /Form", FakeBackend::payload("[]")},
            {"GET /user/me", me},
            {"GET /content/upcoming", FakeBackend::payload("[]")}};
        for (const auto &[route, reply] : routes) {
            const QStringList parts = QString(route).split(' ');
            backend.on(parts[0], parts[1], [this, reply](const FakeBackend::Request &request) {
                {
                    QMutexLocker lock(&m_mutex);
                    m_requests << request.method + ' ' + request.path;
                }
                FakeBackend::Reply late = reply;
                late.delayMs = delayMs;
                return late;
            });
        }
        m_baseUrl = backend.baseUrl();
        m_ready.release();
        exec();
    }

private:
    QByteArray m_me;
    QString m_baseUrl;
    QSemaphore m_ready;
    QMutex m_mutex;
    QStringList m_requests;
};

struct Pairs
{
    std::vector<double> bare, app, ratio, over;
};

// `pairs` interleaved runs of the bare window and the app, each app run from the stored session.
bool measure(int pairs, const QProcessEnvironment &env, const QString &dataFolder, const QDir &stored, Pairs &out)
{
    const QStringList files = stored.entryList(QDir::Files);
    auto restore = [&] {
        QDir(dataFolder).removeRecursively();
        QDir().mkpath(dataFolder);
        for (const QString &file : files)
            QFile::copy(stored.filePath(file), QDir(dataFolder).filePath(file));
    };
    auto app = [&] {
        restore();
        return timeToLine(APP, {"--quit-after-courses-shown"}, env, "courses shown");
    };
    auto bare = [&] { return timeToLine(BARE_WINDOW, {}, env, "first frame"); };
    for (int i = 0; i < pairs; ++i) {
        const bool bareFirst = i % 2 == 0;
        const double first = bareFirst ? bare() : app();
        const double second = bareFirst ? app() : bare();
        if (first <= 0 || second <= 0)
            return false;
        out.bare.push_back(bareFirst ? first : second);
        out.app.push_back(bareFirst ? second : first);
        out.ratio.push_back(out.app.back() / out.bare.back());
        out.over.push_back(out.app.back() - out.bare.back());
    }
    return true;
}

QString spread(const std::vector<double> &v, const char *format)
{
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    return QString::asprintf(format, *low, *high);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    KeyringSession session(env);
    if (!session.started()) {
        std::fprintf(stderr, "no dbus-daemon or gnome-keyring-daemon: cannot store a session\n");
        return 1;
    }
    const QByteArray me = userReply(kCourses);
    Backend backend(me);
    backend.start();
    QTemporaryDir data;
    const QString dataFolder = data.filePath("data");
    const QDir stored(data.filePath("stored"));
    if (!storeSession(stored.path(), me)) {
        std::fprintf(stderr, "the credential store did not keep the session token\n");
        return 1;
    }
    env.insert("LMS_API_BASE_URL", backend.baseUrl());
    env.insert("LMS_SYSTEM_ACCESS_TOKEN", "bench");
    env.insert("LMS_DATA_DIR", dataFolder);
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.insert("QT_LOGGING_RULES", "quillbrook.debug=false");

    // One warm-up of each so both start from a warm file cache.
    Pairs warmUp;
    if (!measure(1, env, dataFolder, stored, warmUp))
        return 1;
    const QStringList requests = backend.takeRequests();
    std::printf("returning student, %d cached courses; the app's requests: %s\n", kCourses,
                qPrintable(requests.join(", ")));
    for (const int delay : {0, 100}) {
        backend.delayMs = delay;
        Pairs runs;
        if (!measure(pairs, env, dataFolder, stored, runs))
            return 1;
        if (delay == 0)
            std::printf("returning, replies at once:  ratio %.2fx %s (goal <= 1.50x); app %.1f ms, bare window "
                        "%.1f ms, medians of %d interleaved pairs\n",
                        median(runs.ratio), qPrintable(spread(runs.ratio, "[%.2f .. %.2f]")), median(runs.app),
                        median(runs.bare), pairs);
        else
            std::printf("returning, %d ms per reply: ratio %.2fx %s; app - bare %.0f ms %s (goal <= %.0f ms); "
                        "app %.1f ms, bare window %.1f ms, medians of %d interleaved pairs\n",
                        delay, median(runs.ratio), qPrintable(spread(runs.ratio, "[%.2f .. %.2f]")), median(runs.over),
                        qPrintable(spread(runs.over, "[%.0f .. %.0f]")), 2.2 * delay, median(runs.app),
                        median(runs.bare), pairs);
        std::fflush(stdout);
    }
    return 0;
}
