#include "platform/credential_store.h"
#include <QCoroSignal>
#include <QHash>
#include <QLibrary>
#include <qt6keychain/keychain.h>

namespace {
class KeychainStore : public CredentialStore
{
public:
    explicit KeychainStore(QString service) : m_service(std::move(service)) {}

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        auto *job = new QKeychain::ReadPasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        job->start();
        co_await qCoro(job, &QKeychain::Job::finished);
        if (job->error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (job->error() != QKeychain::NoError)
            throw Unavailable();
        co_return job->textData();
    }

    QCoro::Task<bool> write(QString key, QString value) override
    {
        auto *job = new QKeychain::WritePasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        job->setTextData(value);
        job->start();
        co_await qCoro(job, &QKeychain::Job::finished);
        co_return job->error() == QKeychain::NoError;
    }

    QCoro::Task<bool> remove(QString key) override
    {
        auto *job = new QKeychain::DeletePasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        job->start();
        co_await qCoro(job, &QKeychain::Job::finished);
        co_return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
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
