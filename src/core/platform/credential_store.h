#pragma once
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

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
