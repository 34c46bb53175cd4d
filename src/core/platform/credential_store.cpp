#include "platform/credential_store.h"
#include <QCoroFuture>
#include <QEventLoop>
#include <QHash>
#include <QLibrary>
#include <QThreadPool>
#include <QtConcurrent>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {
// The keychain's jobs run one by one on a thread of their own that lives as long as the process
// (the keychain keeps its job queue on the thread of its first job): the Secret Service's D-Bus
// exchanges then never wait for the UI thread, nor the UI thread for them. Never deleted, so
// that nothing waits for it at exit.
QThreadPool *keychainThread()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        threads->setExpiryTimeout(-1);
        return threads;
    }();
    return pool;
}

struct JobOutcome
{
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

// Runs the job made by `make` on the keychain thread, to its end.
template <typename Make> QFuture<JobOutcome> runJob(Make make)
{
    return QtConcurrent::run(keychainThread(), [make = std::move(make)] {
        std::unique_ptr<QKeychain::Job> job(make());
        job->setAutoDelete(false);
        QEventLoop loop;
        QObject::connect(job.get(), &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job->start();
        loop.exec();
        JobOutcome outcome{job->error(), {}};
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job.get()))
            outcome.text = read->textData();
        return outcome;
    });
}

class KeychainStore : public CredentialStore
{
public:
    explicit KeychainStore(QString service) : m_service(std::move(service)) {}

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        auto running = runJob([service = m_service, key] {
            auto *job = new QKeychain::ReadPasswordJob(service);
            job->setKey(key);
            return job;
        });
        const JobOutcome outcome = co_await running;
        if (outcome.error == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (outcome.error != QKeychain::NoError)
            throw Unavailable();
        co_return outcome.text;
    }

    QCoro::Task<bool> write(QString key, QString value) override
    {
        auto running = runJob([service = m_service, key, value] {
            auto *job = new QKeychain::WritePasswordJob(service);
            job->setKey(key);
            job->setTextData(value);
            return job;
        });
        const JobOutcome outcome = co_await running;
        co_return outcome.error == QKeychain::NoError;
    }

    QCoro::Task<bool> remove(QString key) override
    {
        auto running = runJob([service = m_service, key] {
            auto *job = new QKeychain::DeletePasswordJob(service);
            job->setKey(key);
            return job;
        });
        const JobOutcome outcome = co_await running;
        co_return outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound;
    }

private:
    QString m_service;
};

class MemoryStore : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (!m_values.contains(key))
            co_return std::nullopt;
        co_return m_values.value(key);
    }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        m_values.insert(key, value);
        co_return true;
    }
    QCoro::Task<bool> remove(QString key) override
    {
        m_values.remove(key);
        co_return true;
    }

private:
    QHash<QString, QString> m_values;
};
} // namespace

KeychainPreload::KeychainPreload()
{
#ifdef Q_OS_LINUX
    // The name and version the keychain itself asks for; the library stays loaded.
    m_worker = std::thread([] { QLibrary(QStringLiteral("secret-1"), 0).load(); });
#endif
}

KeychainPreload::~KeychainPreload()
{
    if (m_worker.joinable())
        m_worker.join();
}

std::unique_ptr<CredentialStore> CredentialStore::keychain(const QString &service)
{
    return std::make_unique<KeychainStore>(service);
}

std::unique_ptr<CredentialStore> CredentialStore::memory()
{
    return std::make_unique<MemoryStore>();
}
