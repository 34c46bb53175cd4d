#pragma once
#include "platform/credential_store.h"
#include <QCoroTask>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>
#include <chrono>
#include <memory>
#include <optional>

// The app's key-value preference store. Obtained once (asynchronously); reads are immediate,
// writes change what later reads see at once and are saved in the background: the settings
// file is written on a worker thread, so a large value never stalls the UI (the returned task
// finishes when the save has been made). The "token" key lives in the OS credential store,
// cached in memory after the first read; it is never written to the settings file.
//
// Large caches (ownFileKeys()) live in a file of their own beside the settings file, written
// whole on the same worker (a temporary file renamed when complete): a save of a small
// preference never rewrites them, and they are not held in memory once written. A settings file
// that still holds such a key has it moved out when it is opened.
class PreferenceStore : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kTokenKey = "token";
    // A credential store that has not answered the first read by then is treated as unreachable.
    static constexpr std::chrono::milliseconds kCredentialTimeout{5000};

    ~PreferenceStore() override;

    static QCoro::Task<PreferenceStore *> getInstance();
    // Opens the store now (its file, and the token's read from the credential store, which goes
    // on by itself on the credential store's thread), so that the first getInstance() finds it
    // ready or nearly so. At start.
    static void openAhead();
    // The instance once getInstance() has answered, else nullptr.
    static PreferenceStore *instanceIfReady();

    // Where the settings file lives: $LMS_DATA_DIR, else the platform's app data folder.
    static QString defaultFilePath();
    // Creates `folder` readable by its owner only, if it does not exist yet.
    static void makePrivateFolder(const QString &folder);
    // Drops the instance so the next getInstance() opens `filePath` with `credentials`
    // (tests and isolated runs). A null credential store means the OS keychain.
    static void configure(const QString &filePath, std::unique_ptr<CredentialStore> credentials = {});

    // The keys kept in files of their own; each file is named after its key, with ".json".
    static const QStringList &ownFileKeys();

    bool containsKey(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    QStringList keys() const;

    QCoro::Task<bool> setString(const QString &key, const QString &value);
    QCoro::Task<bool> setBool(const QString &key, bool value);
    QCoro::Task<bool> setInt(const QString &key, qint64 value);
    QCoro::Task<bool> remove(const QString &key);
    // The UTF-8 text of a key of ownFileKeys() as the saves asked for so far leave it (read off
    // the UI thread); nothing when the key is not set.
    QCoro::Task<std::optional<QByteArray>> readOwnFile(QString key);
    // Sets a key of ownFileKeys() from its UTF-8 text.
    QCoro::Task<bool> writeOwnFile(QString key, QByteArray utf8);
    // When the file of a key of ownFileKeys() was last written; invalid when there is none.
    QDateTime ownFileSavedAt(const QString &key) const;
    QCoro::Task<bool> clear();

    // Blocks until every save made so far has reached the file (at exit, say).
    void waitForSaves() { m_writer.waitForDone(); }

    QString filePath() const { return m_filePath; }
    bool credentialStoreReachable() const { return m_credentialsReachable; }

signals:
    void ready();
    void tokenRead();

private:
    PreferenceStore(const QString &filePath, std::unique_ptr<CredentialStore> credentials);
    QCoro::Task<void> loadToken();
    QCoro::Task<bool> save();
    QString ownFilePath(const QString &key) const;
    // Replaces (or, with nothing, removes) the file of `key` on the worker.
    QCoro::Task<bool> saveOwnFile(QString key, std::optional<QByteArray> utf8);
    QCoro::Task<bool> saveToken();
    void finishTokenRead(const std::optional<QString> &token, bool reachable);
    void markCredentialsUnreachable();

    // The newest values asked to be saved, shared with the writer. A burst of saves costs one
    // or two file writes: a queued save finds a later snapshot already written and ends at once.
    struct PendingSaves
    {
        QMutex mutex;
        QVariantMap values;
        quint64 asked = 0;   // number of the newest save asked for
        quint64 written = 0; // number of the newest save on disk
        bool lastWriteOk = true;
    };

    QString m_filePath;
    QVariantMap m_values; // what the settings file holds once the pending saves are made
    // Per key of ownFileKeys(): whether it is set, and the text of a write not yet made.
    struct OwnFile
    {
        bool present = false;
        std::optional<QByteArray> unwritten;
        quint64 writes = 0; // number of the newest write asked for
    };
    QHash<QString, OwnFile> m_ownFiles;
    std::shared_ptr<PendingSaves> m_pending = std::make_shared<PendingSaves>();
    QThreadPool m_writer; // one thread: saves reach the file in the order they were made
    std::unique_ptr<CredentialStore> m_credentials;
    std::optional<QString> m_token;
    bool m_credentialsReachable = true;
    bool m_tokenRead = false; // the first read of the token has answered or timed out
    bool m_ready = false;
};
