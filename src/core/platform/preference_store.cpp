/*
 * Keeps preferences in memory and saves them behind the caller's back on a single writer thread. A
 * key has one of three homes: the token goes to the credential store, the keys of ownFileKeys() go
 * to a JSON file each, and the rest share the settings file. getInstance() creates the store,
 * waits for the first token read and then announces ready(). Setters change memory first and then
 * queue a save, so reads never wait for the disk to catch up. Coroutines that touch the store
 * after a wait hold a QPointer to it, since configure() may have dropped it meanwhile.
 */
#include "platform/preference_store.h"
#include "utils/json.h"
#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent>
#include <algorithm>

namespace {
const char *kKeychainService = "quillbrook-lms";
// Set as soon as the store is constructed, which is before its token is read; m_ready tells
// whether it can be handed out.
PreferenceStore *g_instance = nullptr;
QString g_filePath;
std::unique_ptr<CredentialStore> g_credentials;

// The file holds the user record and the device token: readable by its owner only. An existing
// file is tightened (saves replace the file and keep its permissions).
void makePrivate(const QString &filePath)
{
    PreferenceStore::makePrivateFolder(QFileInfo(filePath).absolutePath());
    QFile file(filePath);
    // A missing file is created empty first, so that the permissions are in place before any value
    // is written to it.
    if (!file.exists() && !file.open(QIODevice::WriteOnly))
        return;
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}
} // namespace

void PreferenceStore::makePrivateFolder(const QString &folder)
{
    // A folder that already exists keeps its permissions. Of a path created here, only the last
    // folder is restricted, not the parents made with it.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString PreferenceStore::defaultFilePath()
{
    QString dir = qEnvironmentVariable("LMS_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Qt gives an empty path when it can determine no data location; a folder in the user's home
    // is the last resort.
    if (dir.isEmpty())
        dir = QDir::home().filePath(".quillbrook-lms");
    return QDir(dir).filePath("preferences.ini");
}

void PreferenceStore::configure(const QString &filePath, std::unique_ptr<CredentialStore> credentials)
{
    // Deletion is left to the event loop, and the old store's destructor then waits for its queued
    // saves. The path and credentials are only kept here: the next getInstance() opens them,
    // taking the credentials for that one store, and an empty path stands for defaultFilePath().
    if (g_instance)
        g_instance->deleteLater();
    g_instance = nullptr;
    g_filePath = filePath;
    g_credentials = std::move(credentials);
}

void PreferenceStore::openAhead()
{
    // A QCoro task starts at once, and destroying the task object does not cancel the coroutine
    // behind it.
    [[maybe_unused]] auto opening = getInstance(); // runs on by itself
}

PreferenceStore *PreferenceStore::instanceIfReady()
{
    return g_instance && g_instance->m_ready ? g_instance : nullptr;
}

QCoro::Task<PreferenceStore *> PreferenceStore::getInstance()
{
    if (!g_instance) {
        auto credentials = g_credentials ? std::move(g_credentials) : CredentialStore::keychain(kKeychainService);
        // Assigned before the first wait, so a caller arriving during the token read finds this
        // store and waits for ready() below instead of creating a second one.
        g_instance = new PreferenceStore(g_filePath.isEmpty() ? defaultFilePath() : g_filePath, std::move(credentials));
        QPointer<PreferenceStore> store = g_instance;
        co_await store->loadToken();
        // configure() may have destroyed the store during the wait; the caller then gets nullptr.
        if (store) {
            // Set before the signal, so that code run by ready() already finds the store through
            // instanceIfReady().
            store->m_ready = true;
            emit store->ready();
        }
        co_return store.data();
    }
    QPointer<PreferenceStore> store = g_instance;
    if (!store->m_ready)
        co_await qCoro(store.data(), &PreferenceStore::ready);
    co_return store.data();
}

PreferenceStore::PreferenceStore(const QString &filePath, std::unique_ptr<CredentialStore> credentials)
    : m_filePath(filePath), m_credentials(std::move(credentials))
{
    m_writer.setMaxThreadCount(1);
    makePrivate(filePath);
    const QSettings file(filePath, QSettings::IniFormat);
    for (const QString &key : file.allKeys())
        m_values.insert(key, file.value(key));
    bool moved = false;
    for (const QString &key : ownFileKeys()) {
        if (m_values.contains(key)) {
            // Queued on the writer ahead of the save() below, so the key's own file is written
            // before the settings file is rewritten without the key. Until then reads get the text
            // from m_ownFiles.
            writeOwnFile(key, m_values.take(key).toString().toUtf8());
            moved = true;
        } else {
            m_ownFiles[key].present = QFileInfo::exists(ownFilePath(key));
        }
    }
    if (moved)
        save();
}

const QStringList &PreferenceStore::ownFileKeys()
{
    // The course list's cache (ProductVariantState::kCacheKey).
    static const QStringList keys{QStringLiteral("user_product_variants")};
    return keys;
}

QString PreferenceStore::ownFilePath(const QString &key) const
{
    return QFileInfo(m_filePath).dir().filePath(key + ".json");
}

QDateTime PreferenceStore::ownFileSavedAt(const QString &key) const
{
    const QFileInfo file(ownFilePath(key));
    // This is the time on disk: a write still queued on the worker does not count yet.
    return file.exists() ? file.lastModified() : QDateTime();
}

PreferenceStore::~PreferenceStore()
{
    waitForSaves();
}

QCoro::Task<void> PreferenceStore::loadToken()
{
    // The read runs on by itself so that a store that never answers cannot hold up the start:
    // after kCredentialTimeout it counts as unreachable, and a late answer is ignored. Whichever
    // comes first emits tokenRead once; the wait below has no timeout of its own, because an
    // awaited signal that times out can still have its queued delivery pending when a late
    // answer races the timeout, and that delivery would reach an awaiter already gone.
    QTimer::singleShot(kCredentialTimeout, Qt::PreciseTimer, this, [this] { finishTokenRead(std::nullopt, false); });
    // The store and credentials are passed as parameters, not captured: the lambda object is gone
    // after this statement, while parameters are copied into the coroutine's frame and last
    // through the wait.
    [](QPointer<PreferenceStore> self, CredentialStore *credentials) -> QCoro::Task<void> {
        std::optional<QString> token;
        bool reachable = true;
        try {
            token = co_await credentials->read(kTokenKey);
        } catch (const CredentialStore::Unavailable &) {
            reachable = false;
        }
        if (self)
            self->finishTokenRead(token, reachable);
    }(this, m_credentials.get());
    // A read that answered without suspending has already emitted tokenRead, and it is not emitted
    // twice, so waiting for it now would never end.
    if (!m_tokenRead)
        co_await qCoro(this, &PreferenceStore::tokenRead);
}

void PreferenceStore::finishTokenRead(const std::optional<QString> &token, bool reachable)
{
    // Both the timer and the read end up here; the first one decides and the other is dropped.
    if (m_tokenRead)
        return;
    // The state is complete before tokenRead is emitted, because the waiting coroutine goes on to
    // hand out the store.
    m_tokenRead = true;
    m_token = token;
    if (!reachable)
        markCredentialsUnreachable();
    emit tokenRead();
}

void PreferenceStore::markCredentialsUnreachable()
{
    if (!m_credentialsReachable)
        return;
    // Nothing sets this back to true, so for the rest of this store's life saveToken() leaves the
    // credential store alone, and the warning appears once.
    m_credentialsReachable = false;
    qWarning("No credential store could be reached: the session token is kept in memory for this run only.");
}

bool PreferenceStore::containsKey(const QString &key) const
{
    if (key == kTokenKey)
        return m_token.has_value();
    if (ownFileKeys().contains(key))
        return m_ownFiles.value(key).present;
    return m_values.contains(key);
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    if (key == kTokenKey)
        return m_token;
    if (ownFileKeys().contains(key)) {
        const OwnFile state = m_ownFiles.value(key);
        if (!state.present)
            return std::nullopt;
        // A text still on its way to the disk is served from memory, as the file may hold the
        // previous one. A file that cannot be opened below counts as a key that is not set.
        if (state.unwritten)
            return QString::fromUtf8(*state.unwritten);
        QFile file(ownFilePath(key));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(file.readAll());
    }
    if (!m_values.contains(key))
        return std::nullopt;
    return m_values.value(key).toString();
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    if (!m_values.contains(key))
        return std::nullopt;
    // Values loaded from the INI file are text: "false", "0" and an empty text give false, any
    // other text gives true.
    return m_values.value(key).toBool();
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    if (!m_values.contains(key))
        return std::nullopt;
    bool ok = false;
    const qint64 v = m_values.value(key).toLongLong(&ok);
    // A value that is not a whole number counts as not set: "42" gives 42, "abc" gives nothing.
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QStringList PreferenceStore::keys() const
{
    QStringList all = m_values.keys();
    for (auto it = m_ownFiles.cbegin(); it != m_ownFiles.cend(); ++it)
        if (it->present)
            all.append(it.key());
    if (m_token)
        all.append(kTokenKey);
    return all;
}

QCoro::Task<bool> PreferenceStore::setString(const QString &key, const QString &value)
{
    // The token changes in memory even when no credential store is reachable, so getString()
    // returns it for the rest of the run.
    if (key == kTokenKey) {
        m_token = value;
        return saveToken();
    }
    if (ownFileKeys().contains(key))
        return writeOwnFile(key, value.toUtf8());
    m_values.insert(key, value);
    return save();
}

QCoro::Task<bool> PreferenceStore::setBool(const QString &key, bool value)
{
    m_values.insert(key, value);
    return save();
}

QCoro::Task<bool> PreferenceStore::setInt(const QString &key, qint64 value)
{
    m_values.insert(key, value);
    return save();
}

QCoro::Task<bool> PreferenceStore::remove(const QString &key)
{
    if (key == kTokenKey) {
        m_token.reset();
        return saveToken();
    }
    if (ownFileKeys().contains(key)) {
        OwnFile &state = m_ownFiles[key];
        // Raising the count outdates a write still in flight: write 3 finds 4 when it completes
        // and leaves this state alone.
        state = {false, std::nullopt, state.writes + 1};
        return saveOwnFile(key, std::nullopt);
    }
    m_values.remove(key);
    return save();
}

QCoro::Task<std::optional<QByteArray>> PreferenceStore::readOwnFile(QString key)
{
    const OwnFile state = m_ownFiles.value(key);
    if (!state.present)
        co_return std::nullopt;
    if (state.unwritten)
        co_return state.unwritten;
    // Nothing of this key waits to be written (its text would be held above), so the file is
    // read beside the writer rather than behind the settings saves queued on it.
    QFuture<std::optional<QByteArray>> reading = QtConcurrent::run([path = ownFilePath(key)] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::optional<QByteArray>();
        // Read with room behind, so that the fast JSON readers take the text as it is.
        QByteArray text;
        text.reserve(file.size() + kJsonReadPadding);
        text.resize(file.size());
        // A failed read returns -1, which becomes an empty text here; a short read cuts the text
        // to what arrived. Shrinking keeps the reserved room.
        text.resize(std::max<qint64>(0, file.read(text.data(), text.size())));
        return std::optional<QByteArray>(std::move(text));
    });
    co_return co_await reading;
}

QCoro::Task<bool> PreferenceStore::writeOwnFile(QString key, QByteArray utf8)
{
    OwnFile &state = m_ownFiles[key];
    const quint64 number = ++state.writes;
    state.present = true;
    state.unwritten = utf8;
    QPointer<PreferenceStore> self = this;
    const bool ok = co_await saveOwnFile(key, std::move(utf8));
    // Once on disk, the text is read from there when asked for, and no longer kept here.
    if (self && m_ownFiles[key].writes == number)
        m_ownFiles[key].unwritten.reset();
    co_return ok;
}

QCoro::Task<bool> PreferenceStore::saveOwnFile(QString key, std::optional<QByteArray> utf8)
{
    QFuture<bool> saved = QtConcurrent::run(&m_writer, [path = ownFilePath(key), utf8 = std::move(utf8)] {
        // No text means removal, and a file that is already absent counts as success.
        if (!utf8)
            return !QFile::exists(path) || QFile::remove(path);
        QSaveFile file(path);
        // Leaving before commit() succeeds discards the temporary file, so the previous content
        // stays in place.
        if (!file.open(QIODevice::WriteOnly) || file.write(*utf8) != utf8->size() || !file.commit())
            return false;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return true;
    });
    co_return co_await saved;
}

QCoro::Task<bool> PreferenceStore::clear()
{
    // Memory is emptied before the first wait, so reads see a cleared store at once. The file
    // removals are queued ahead of the final save on the same thread, so they have run by the time
    // it finishes.
    m_values.clear();
    for (const QString &key : ownFileKeys())
        if (m_ownFiles.value(key).present)
            remove(key);
    m_token.reset();
    QPointer<PreferenceStore> self = this;
    const bool tokenSaved = co_await saveToken();
    if (!self)
        co_return false;
    const bool saved = co_await save();
    co_return tokenSaved &&saved;
}

QCoro::Task<bool> PreferenceStore::save()
{
    quint64 number = 0;
    {
        QMutexLocker lock(&m_pending->mutex);
        m_pending->values = m_values;
        // Suppose saves 1, 2 and 3 are asked for before the writer gets to the first. Job 1 then
        // writes the snapshot of save 3 and sets `written` to 3; jobs 2 and 3 find 3 >= 2 and 3 >=
        // 3 and return its result without touching the file.
        number = ++m_pending->asked;
    }
    QFuture<bool> written = QtConcurrent::run(&m_writer, [pending = m_pending, path = m_filePath, number] {
        QVariantMap values;
        quint64 newest = 0;
        {
            QMutexLocker lock(&pending->mutex);
            if (pending->written >= number)
                return pending->lastWriteOk;
            // The snapshot is copied under the lock and written after its release, so a save() on
            // the calling thread never waits for the disk.
            values = pending->values;
            newest = pending->asked;
        }
        QSettings file(path, QSettings::IniFormat);
        // Without this, keys removed from memory would stay in the file, since QSettings keeps
        // existing entries it is not told about.
        file.clear();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            file.setValue(it.key(), it.value());
        file.sync();
        const bool ok = file.status() == QSettings::NoError;
        QMutexLocker lock(&pending->mutex);
        // Advanced after a failed write too: the saves it covered report that failure, and the
        // next save() asked for has a higher number and writes again.
        pending->written = newest;
        pending->lastWriteOk = ok;
        return ok;
    });
    co_return co_await written;
}

QCoro::Task<bool> PreferenceStore::saveToken()
{
    // With no store to reach, keeping the token in memory is all that is wanted, so this counts as
    // success.
    if (!m_credentialsReachable)
        co_return true;
    QPointer<PreferenceStore> self = this;
    // Copied because m_token may change while the credential store is working.
    const std::optional<QString> token = m_token;
    const bool ok =
        token ? co_await m_credentials->write(kTokenKey, *token) : co_await m_credentials->remove(kTokenKey);
    if (self && !ok)
        markCredentialsUnreachable();
    co_return ok;
}
