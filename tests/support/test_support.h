#pragma once
#include "net/api.h"
#include "platform/preference_store.h"
#include "store/base_state.h"
#include "store/store_registry.h"
#include "utils/app_config.h"
#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <ctime>
#include <exception>
#include <optional>
#include <stdexcept>

// Runs `body` with the process time zone set to `zone`, then restores it.
template <typename F> void inZone(const QByteArray &zone, F body)
{
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", zone);
    tzset();
    body();
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

// An enum value as the text of its key with a lower-case first letter ("Chapters" reads
// "chapters"), so checks read as the states they name.
template <class E> QString enumText(E value)
{
    QString key = QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
    if (!key.isEmpty())
        key[0] = key[0].toLower();
    return key;
}

// Sets a store's status the way only its own operations may (to set up a case).
struct StoreTestAccess
{
    static void setStatus(BaseState &store, const QString &status) { store.setStatus(status); }
};

// Runs a task on the test's event loop until it ends; rethrows what it threw.
template <typename T> T awaitTask(QCoro::Task<T> &&task, int timeoutMs = 20000)
{
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto run = [&](QCoro::Task<T> inner) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
                result = true;
            } else {
                result = co_await std::move(inner);
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto wrapper = run(std::move(task));
    QDeadlineTimer deadline(timeoutMs);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    if (!done)
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// Runs events for a fixed time. Only for waits without a condition to wait on: to show that
// something does not happen (a second request, a late toast), to pace events as a player would, or
// to let animations end before a picture. Wait on the condition with QTRY_* or waitFor otherwise.
inline void runEventsFor(int ms = 50)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A fresh app state per test: configuration pointing at `baseUrl`, an empty preference file in a
// temporary folder, an in-memory credential store, new default headers and a new store registry.
class TestEnv
{
public:
    explicit TestEnv(const QString &baseUrl, const QString &platform = "linux",
                     std::unique_ptr<CredentialStore> credentials = CredentialStore::memory())
    {
        AppConfig config;
        config.apiBaseUrl = baseUrl;
        config.systemAccessToken = "sysToken9";
        config.androidAppKey = "0123456789abcdef0123456789abcdef";
        config.iosAppKey = "ios-key";
        config.macosAppKey = "macos-key";
        config.windowsAppKey = "windows-key";
        config.platform = platform;
        config.requestTimeoutMs = 3000;
        AppConfig::setCurrent(config);
        PreferenceStore::configure(m_dir.filePath("preferences.ini"), std::move(credentials));
        APIHelper::reset();
        StoreRegistry::create();
    }
    // Saves still running would write into the folder as it is removed.
    ~TestEnv()
    {
        if (PreferenceStore *preferences = PreferenceStore::instanceIfReady())
            preferences->waitForSaves();
    }
    QString settingsFile() const { return m_dir.filePath("preferences.ini"); }
    PreferenceStore *preferences() { return awaitTask(PreferenceStore::getInstance()); }
    // A stored session: the token and the "auth_user" copy `userJson`.
    void signIn(const QString &userJson, const QString &token = "tok1")
    {
        awaitTask(preferences()->setString("token", token));
        awaitTask(preferences()->setString("auth_user", userJson));
    }
    // Starts the app's stores again over the same preference file (a restart of the app).
    void restartStores()
    {
        preferences()->waitForSaves();
        PreferenceStore::configure(settingsFile(), CredentialStore::memory());
        StoreRegistry::create();
    }

private:
    QTemporaryDir m_dir;
};

// Every file below `folder`, hidden ones included.
inline QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}
