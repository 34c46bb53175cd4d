#pragma once
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <thread>

// The OS's protected credential storage. read() yields nothing when no entry exists and
// throws CredentialStoreUnavailable when the store itself cannot be reached.
class CredentialStore
{
public:
    struct Unavailable : std::exception
    {
        const char *what() const noexcept override { return "credential store unavailable"; }
    };
    virtual ~CredentialStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;

    // QtKeychain under the given service name (Secret Service, Keychain, Credential Manager).
    static std::unique_ptr<CredentialStore> keychain(const QString &service);
    // Kept in memory for this run only.
    static std::unique_ptr<CredentialStore> memory();
};

// The keychain loads the Secret Service library (and GLib's D-Bus stack behind it) on the UI
// thread with its first job, right before the first frame. This loads it on a worker first, so
// that the job only takes a reference. Make one at start; it waits for the worker as it goes.
class KeychainPreload
{
public:
    KeychainPreload();
    ~KeychainPreload();
    KeychainPreload(const KeychainPreload &) = delete;
    KeychainPreload &operator=(const KeychainPreload &) = delete;

private:
    std::thread m_worker;
};
