/*
 * Downloads queued jobs in parallel into partial files, and moves each into place after its length
 * and checksum have been checked. A job goes from the queue to a running record, whose reply
 * signals drive it through headers, body and completion; a network break parks it in the waiting
 * table until a timer puts it back in the queue. The running record is a raw pointer that is
 * deleted when the run ends, whether by success, failure, interruption or restart, so code must
 * not touch it after calling any of those paths.
 */
#include "net/material_downloader.h"
#include "net/api.h"
#include "net/session_files.h"
#include "utils/Logger.h"
#include "utils/address_policy.h"
#include "utils/app_config.h"
#include "utils/worker.h"
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTimer>
#include <cerrno>
#include <memory>

namespace {
constexpr int kMaxRetryDelayMs = 60000;
// Below this a failed write counts as a full disk.
constexpr qint64 kMinFreeBytes = 1024 * 1024;

// A checksum the server sent for the whole file.
struct Checksum
{
    QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256;
    QString name; // "sha-256", "sha-512", "md5"; "" for none
    // Still the base64 text of the header; it is decoded only when the finished file is compared.
    QByteArray value;
};

// What the partial file was fetched with: a resume continues it only under the same validator.
struct PartInfo
{
    QString url;
    QByteArray etag;
    QByteArray lastModified;
    qint64 total = -1;
    QString checksumName;
    QByteArray checksum; // base64

    // A weak ETag counts here although ifRange() will not send it, so start() also checks that
    // ifRange() is not empty.
    bool hasValidator() const { return !etag.isEmpty() || !lastModified.isEmpty(); }
    // If-Range takes a strong ETag or a date.
    QByteArray ifRange() const { return !etag.isEmpty() && !etag.startsWith("W/") ? etag : lastModified; }

    static PartInfo read(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file leaves the defaults: the empty url does not match a job's
        // address, so the download starts from zero.
        PartInfo info;
        if (!file.open(QIODevice::ReadOnly))
            return info;
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        info.url = o.value("url").toString();
        info.etag = o.value("etag").toString().toLatin1();
        info.lastModified = o.value("lastModified").toString().toLatin1();
        info.total = qint64(o.value("total").toDouble(-1));
        info.checksumName = o.value("checksumName").toString();
        info.checksum = o.value("checksum").toString().toLatin1();
        return info;
    }
    bool write(const QString &path) const
    {
        const QJsonObject o{{"url", url},
                            {"etag", QString::fromLatin1(etag)},
                            {"lastModified", QString::fromLatin1(lastModified)},
                            {"total", double(total)},
                            {"checksumName", checksumName},
                            {"checksum", QString::fromLatin1(checksum)}};
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
            && file.write(QJsonDocument(o).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
    }
};

std::optional<QCryptographicHash::Algorithm> algorithmNamed(const QString &name)
{
    if (name == "sha-256")
        return QCryptographicHash::Sha256;
    if (name == "sha-512")
        return QCryptographicHash::Sha512;
    if (name == "md5")
        return QCryptographicHash::Md5;
    return std::nullopt;
}

// "sha-256=:BASE64:, sha-512=:BASE64:" (Repr-Digest, Content-Digest) or "SHA-256=BASE64,MD5=..."
// (Digest): the strongest algorithm this client knows.
std::optional<Checksum> parseDigestList(const QByteArray &header)
{
    std::optional<Checksum> best;
    for (const QByteArray &member : header.split(',')) {
        // Only the first equals sign separates name and value, so the padding at the end of a
        // base64 value stays intact.
        const int equals = member.indexOf('=');
        if (equals <= 0)
            continue;
        const QString name = QString::fromLatin1(member.left(equals).trimmed()).toLower();
        QByteArray value = member.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(':') && value.endsWith(':'))
            value = value.mid(1, value.size() - 2);
        const auto algorithm = algorithmNamed(name);
        if (!algorithm || value.isEmpty())
            continue;
        // SHA-512 replaces whatever was found, SHA-256 replaces only MD5, and MD5 is taken only
        // when nothing came before. "MD5=x,SHA-256=y" therefore gives y, in either order.
        if (!best || (name == "sha-512") || (name == "sha-256" && best->name == "md5"))
            best = Checksum{*algorithm, name, value};
    }
    return best;
}

// The checksum of the whole file among the reply's headers. Content-MD5 and Content-Digest cover
// the bytes of this reply only, so they count only when it carries the whole file.
std::optional<Checksum> wholeFileChecksum(const QNetworkReply *reply, bool wholeFile)
{
    // A header that is present but holds no known algorithm falls through to the next one.
    if (reply->hasRawHeader("Repr-Digest"))
        if (auto c = parseDigestList(reply->rawHeader("Repr-Digest")))
            return c;
    if (reply->hasRawHeader("Digest"))
        if (auto c = parseDigestList(reply->rawHeader("Digest")))
            return c;
    if (!wholeFile)
        return std::nullopt;
    if (reply->hasRawHeader("Content-Digest"))
        if (auto c = parseDigestList(reply->rawHeader("Content-Digest")))
            return c;
    if (reply->hasRawHeader("Content-MD5"))
        return Checksum{QCryptographicHash::Md5, QStringLiteral("md5"), reply->rawHeader("Content-MD5").trimmed()};
    return std::nullopt;
}

// "bytes FIRST-LAST/TOTAL": FIRST and TOTAL (-1 for "*"), or nothing when malformed.
std::optional<std::pair<qint64, qint64>> parseContentRange(const QByteArray &header)
{
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes "))
        return std::nullopt;
    const int dash = value.indexOf('-');
    const int slash = value.indexOf('/');
    if (dash < 0 || slash < dash)
        return std::nullopt;
    bool okFirst = false;
    const qint64 first = value.mid(6, dash - 6).trimmed().toLongLong(&okFirst);
    const QByteArray totalText = value.mid(slash + 1).trimmed();
    bool okTotal = totalText == "*";
    const qint64 total = okTotal ? -1 : totalText.toLongLong(&okTotal);
    if (!okFirst || !okTotal)
        return std::nullopt;
    return std::make_pair(first, total);
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

void removePart(const DownloadJob &job)
{
    QFile::remove(job.partPath());
    QFile::remove(job.partInfoPath());
}

// The file's checksum, read on a worker. A plain function: the coroutine awaits its task.
QCoro::Task<QByteArray> hashOnWorker(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    // The functor holds its own copies of the path and the algorithm, so the worker does not
    // depend on the lifetime of the caller's arguments.
    struct Hash
    {
        QString path;
        QCryptographicHash::Algorithm algorithm;
        QByteArray operator()() const
        {
            QFile file(path);
            QCryptographicHash hash(algorithm);
            if (file.open(QIODevice::ReadOnly))
                hash.addData(&file);
            return hash.result();
        }
    };
    Hash work;
    work.path = path;
    work.algorithm = algorithm;
    return onWorker(work);
}

QString noSpaceMessage()
{
    return MaterialDownloader::tr("Not enough free space on this device to save the file.");
}
} // namespace

// One attempt at a job, created by start(), held in m_running under the job's id and deleted by
// end(). The reply's signal handlers capture its address, which is why end() disconnects them
// before deleting it.
struct MaterialDownloader::Running
{
    DownloadJob job;
    // Tells two runs of the same id apart when a job is cancelled and queued again during the
    // checksum.
    quint64 serial = 0;
    QPointer<QNetworkReply> reply; // the network manager may go first, at the end of the run
    std::unique_ptr<QFile> file;
    PartInfo info;
    qint64 offset = 0;   // bytes of the partial file this reply continues
    qint64 received = 0; // body bytes of this reply
    bool opened = false; // the reply's headers were taken
    // Set when this run is already the restart, so that a second mismatch fails instead of
    // looping.
    bool fromZero = false;
    int refusedStatus = 0; // the error status the server answered
    bool refusedRedirect = false;
};

namespace {
quint64 g_serial = 0;
}

MaterialDownloader::MaterialDownloader(QObject *parent) : QObject(parent)
{}

MaterialDownloader::~MaterialDownloader()
{
    // Disconnects and aborts the replies while the object is still whole; the partial files stay
    // for the next run.
    suspendAll();
}

void MaterialDownloader::enqueue(const DownloadJob &job)
{
    // A job waiting for its retry counts as queued, so it is not added a second time.
    if (isQueued(job.id) || isRunning(job.id))
        return;
    m_queue.append(job);
    startNext();
}

bool MaterialDownloader::cancel(const QString &id)
{
    bool found = false;
    // Going backwards keeps the remaining indexes valid after removeAt().
    for (qsizetype i = m_queue.size() - 1; i >= 0; --i) {
        if (m_queue[i].id == id) {
            removePart(m_queue[i]);
            m_queue.removeAt(i);
            found = true;
        }
    }
    // The retry timer is left to fire; it finds the id gone from m_waiting and does nothing.
    if (m_waiting.contains(id)) {
        removePart(m_waiting.take(id));
        found = true;
    }
    if (Running *run = m_running.value(id)) {
        end(run, false);
        found = true;
        startNext();
    }
    m_attempts.remove(id);
    return found;
}

void MaterialDownloader::cancelAll()
{
    for (const DownloadJob &job : std::as_const(m_queue))
        removePart(job);
    for (const DownloadJob &job : std::as_const(m_waiting))
        removePart(job);
    m_queue.clear();
    m_waiting.clear();
    m_attempts.clear();
    // A copy of the list, because end() removes entries from m_running during the loop.
    const QList<Running *> running = m_running.values();
    for (Running *run : running)
        end(run, false);
}

void MaterialDownloader::suspendAll()
{
    m_queue.clear();
    m_waiting.clear();
    m_attempts.clear();
    const QList<Running *> running = m_running.values();
    for (Running *run : running)
        end(run, true);
}

bool MaterialDownloader::isQueued(const QString &id) const
{
    return m_waiting.contains(id)
        || std::any_of(m_queue.begin(), m_queue.end(), [&](const DownloadJob &job) { return job.id == id; });
}

bool MaterialDownloader::isRunning(const QString &id) const
{
    return m_running.contains(id);
}

int MaterialDownloader::runningCount() const
{
    return int(m_running.size());
}

void MaterialDownloader::setMaxParallel(int count)
{
    // At zero or below, startNext() would start nothing. Lowering the limit does not stop running
    // jobs; new ones wait until enough have ended.
    m_maxParallel = std::max(1, count);
    startNext();
}

void MaterialDownloader::setFreeSpaceProbe(std::function<qint64(const QString &)> probe)
{
    m_freeSpace = std::move(probe);
}

qint64 MaterialDownloader::freeSpace(const QString &folder) const
{
    if (m_freeSpace)
        return m_freeSpace(folder);
    const QStorageInfo storage(folder);
    // When the file system cannot be queried, the space counts as unlimited, so the download is
    // attempted and a full disk shows up as a failed write.
    return storage.isValid() ? storage.bytesAvailable() : std::numeric_limits<qint64>::max();
}

void MaterialDownloader::startNext()
{
    while (m_running.size() < m_maxParallel && !m_queue.isEmpty())
        start(m_queue.takeFirst(), false);
}

void MaterialDownloader::start(const DownloadJob &job, bool fromZero)
{
    auto *run = new Running;
    run->job = job;
    run->serial = ++g_serial;
    run->fromZero = fromZero;
    // Registered before the checks, because fail() ends the run through this table and listeners
    // then see a start before the failure.
    m_running.insert(job.id, run);
    emit started(job.id);
    if (!AddressPolicy::mayFetch(QUrl(job.url))) {
        fail(run, tr("This address may not be downloaded."));
        return;
    }
    if (!SessionFiles::makePrivateFolder(folderOf(job.filePath))) {
        fail(run, tr("The file could not be written."));
        return;
    }
    const PartInfo stored = PartInfo::read(job.partInfoPath());
    const qint64 partSize = QFileInfo(job.partPath()).size();
    // Resuming needs a non-empty partial file for the same address, a validator that If-Range can
    // carry, and bytes still to fetch. A partial file as long as the known total starts again,
    // since a range from its end would ask for nothing.
    const bool resume = !fromZero && partSize > 0 && stored.url == job.url && stored.hasValidator()
        && !stored.ifRange().isEmpty() && (stored.total < 0 || partSize < stored.total);

    // No client headers at all: the file may live on another origin than the API's.
    QNetworkRequest request{QUrl(job.url)};
    request.setTransferTimeout(AppConfig::current().requestTimeoutMs);
    // The reply pauses at each redirect until redirectAllowed is emitted, so every hop passes the
    // address policy, not only the first address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // The bytes as stored, so that lengths and ranges count the file itself.
    request.setRawHeader("Accept-Encoding", "identity");
    if (resume) {
        run->info = stored;
        run->offset = partSize;
        // With 500 bytes on disk this asks for "bytes=500-", the first missing byte, as ranges
        // count from zero.
        request.setRawHeader("Range", "bytes=" + QByteArray::number(partSize) + "-");
        request.setRawHeader("If-Range", stored.ifRange());
    }
    QNetworkReply *reply = APIHelper::network()->get(request);
    run->reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [reply, run](const QUrl &target) {
        if (AddressPolicy::mayFetch(target)) {
            emit reply->redirectAllowed();
            return;
        }
        Logger::Log("Download", QStringLiteral("redirect to a refused address"));
        // Set before abort(), because aborting emits finished and onFinished() reads this flag to
        // choose the message.
        run->refusedRedirect = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, run] { onMetaData(run); });
    connect(reply, &QNetworkReply::readyRead, this, [this, run] { onReadyRead(run); });
    connect(reply, &QNetworkReply::finished, this, [this, run] { onFinished(run); });
}

void MaterialDownloader::onMetaData(Running *run)
{
    QNetworkReply *reply = run->reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The signal can come more than once for a reply, and also for redirect answers; only the
    // first final status is handled.
    if (run->opened || status == 0 || (status >= 300 && status < 400))
        return;
    run->opened = true;
    const DownloadJob &job = run->job;
    const QByteArray etag = reply->rawHeader("ETag");
    const QByteArray lastModified = reply->rawHeader("Last-Modified");
    qint64 total = -1;
    if (status == 206) {
        const auto range = parseContentRange(reply->rawHeader("Content-Range"));
        // When an ETag was stored it decides alone; the date is compared only without one. A
        // validator missing from the reply is not taken as a change.
        const bool sameFile = (run->info.etag.isEmpty() || etag.isEmpty() || etag == run->info.etag)
            && (!run->info.etag.isEmpty() || lastModified.isEmpty() || lastModified == run->info.lastModified);
        // Appending is right only if the reply begins exactly where the partial file ends: at
        // offset 500, a range starting at 0 or 400 would corrupt the file. An offset of 0 means no
        // range was asked for, so a 206 is not accepted then.
        if (run->offset == 0 || !range || range->first != run->offset || !sameFile
            || (run->info.total >= 0 && range->second >= 0 && range->second != run->info.total)) {
            Logger::Log("Download", QStringLiteral("the partial file no longer matches, starting again"));
            restartFromZero(run);
            return;
        }
        total = range->second >= 0 ? range->second : run->info.total;
        // A part's own digest cannot vouch for the file, hence false. Without a new whole-file
        // checksum, the one stored with the first reply still applies.
        if (auto checksum = wholeFileChecksum(reply, false)) {
            run->info.checksumName = checksum->name;
            run->info.checksum = checksum->value;
        }
    } else if (status == 200) {
        // The server sent the whole file, perhaps in answer to a range request, so the old offset
        // and validators are dropped and the partial file is truncated below.
        run->offset = 0;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        total = length.isValid() ? length.toLongLong() : -1;
        run->info = PartInfo();
        run->info.url = job.url;
        run->info.etag = etag;
        run->info.lastModified = lastModified;
        if (auto checksum = wholeFileChecksum(reply, true)) {
            run->info.checksumName = checksum->name;
            run->info.checksum = checksum->value;
        }
    } else if (status == 416 && run->offset > 0) {
        restartFromZero(run);
        return;
    } else {
        run->refusedStatus = status; // failed once the reply has ended
        return;
    }
    run->info.total = total;
    // An unknown length of -1 passes here and in the space check; onReadyRead() enforces the size
    // limit as bytes arrive.
    if (total > job.maxBytes) {
        fail(run, tr("The file is too large to save."));
        return;
    }
    // Only the missing bytes need room: a file of 1000 with 600 already stored needs 400.
    if (total >= 0 && total - run->offset > freeSpace(folderOf(job.filePath))) {
        fail(run, noSpaceMessage());
        return;
    }
    run->file = std::make_unique<QFile>(job.partPath());
    // Unbuffered, so a full disk shows in the result of write() and in errno straight away, not at
    // a later flush.
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | QIODevice::Unbuffered | (run->offset > 0 ? QIODevice::Append : QIODevice::Truncate);
    if (!run->file->open(mode) || !run->file->setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || !run->info.write(job.partInfoPath())) {
        fail(run, tr("The file could not be written."));
        return;
    }
    emit progress(job.id, run->offset, total);
}

void MaterialDownloader::onReadyRead(Running *run)
{
    // No file is open before the headers are accepted or after an error status, so an error page
    // is not written to disk.
    if (!run->file)
        return;
    const QByteArray data = run->reply->readAll();
    if (data.isEmpty())
        return;
    if (run->file->write(data) != data.size()) {
        // Read first, because logging or the free-space query could overwrite errno.
        const int code = errno;
        Logger::Log("Download", "write failed: " + run->file->errorString());
        const bool full = code == ENOSPC || code == EDQUOT || freeSpace(folderOf(run->job.filePath)) < kMinFreeBytes;
        fail(run, full ? noSpaceMessage() : tr("The file could not be written."));
        return;
    }
    run->received += data.size();
    m_bytesReceived += data.size();
    // Data is flowing again, so the next break starts from the shortest retry delay.
    m_attempts.remove(run->job.id);
    const qint64 have = run->offset + run->received;
    // Catches a body of unannounced length that outgrows the limit, and one longer than the server
    // announced.
    if (have > run->job.maxBytes || (run->info.total >= 0 && have > run->info.total)) {
        fail(run, tr("The file is too large to save."));
        return;
    }
    emit progress(run->job.id, have, run->info.total);
}

QCoro::Task<void> MaterialDownloader::onFinished(Running *run)
{
    QNetworkReply *reply = run->reply;
    if (run->refusedRedirect) {
        fail(run, tr("This address may not be downloaded."));
        co_return;
    }
    // A gateway that cannot reach the file now is a network that is down: try again later.
    if (run->refusedStatus == 502 || run->refusedStatus == 503 || run->refusedStatus == 504) {
        interrupt(run, tr("Waiting for the network…"));
        co_return;
    }
    if (run->refusedStatus) {
        fail(run, tr("The server answered %1.").arg(run->refusedStatus));
        co_return;
    }
    if (reply->error() != QNetworkReply::NoError || !run->file) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Error codes below ContentAccessDenied concern the connection or a proxy, not the
        // content, and a status of 0 means no answer came.
        const bool broke = reply->error() < QNetworkReply::ContentAccessDenied || status == 0;
        if (broke && reply->error() != QNetworkReply::OperationCanceledError)
            interrupt(run, tr("Waiting for the network…"));
        else
            fail(run, status ? tr("The server answered %1.").arg(status) : tr("The download was stopped."));
        co_return;
    }
    // Takes any bytes that are still buffered in the reply when it finishes.
    onReadyRead(run);
    if (!m_running.contains(run->job.id) || m_running.value(run->job.id) != run)
        co_return; // the last bytes could not be written
    run->file->close();
    // Copies, because the run can be deleted while the coroutine waits for the checksum.
    const DownloadJob job = run->job;
    const quint64 serial = run->serial;
    const PartInfo info = run->info;
    // The size on disk covers both the resumed part and this reply, so it is compared with the
    // total of the whole file.
    const qint64 size = QFileInfo(job.partPath()).size();
    if (info.total >= 0 && size != info.total) {
        fail(run, tr("The downloaded file is incomplete; it was not kept."));
        co_return;
    }
    const std::optional<QCryptographicHash::Algorithm> algorithm = algorithmNamed(info.checksumName);
    // Without a checksum in a known algorithm, the length check alone decides.
    if (algorithm && !info.checksum.isEmpty()) {
        QPointer<MaterialDownloader> self = this;
        const QByteArray actual = co_await hashOnWorker(job.partPath(), *algorithm);
        // The downloader may have been destroyed during the wait, so no member may be touched
        // before this test.
        if (!self)
            co_return;
        Running *current = m_running.value(job.id);
        // The id may be gone, or belong to a newer run of the same job, which must not be
        // completed with this result.
        if (!current || current->serial != serial)
            co_return; // cancelled while it was checked
        run = current;
        if (actual != QByteArray::fromBase64(info.checksum)) {
            Logger::Log("Download", QStringLiteral("checksum mismatch, file dropped"));
            fail(run, tr("The downloaded file is damaged; it was not kept."));
            co_return;
        }
    }
    // QFile::rename() does not overwrite, so an earlier file has to go first; it is kept until the
    // new one has passed its checks.
    QFile::remove(job.filePath);
    if (!QFile::rename(job.partPath(), job.filePath)) {
        fail(run, tr("The file could not be written."));
        co_return;
    }
    QFile::remove(job.partInfoPath());
    // The partial file has already been moved to its final name, so removing the leftovers cannot
    // touch the finished file.
    end(run, false);
    m_attempts.remove(job.id);
    emit finished(job.id, size);
    startNext();
}

void MaterialDownloader::end(Running *run, bool keepPart)
{
    m_running.remove(run->job.id);
    if (run->reply) {
        // Must come before abort(), which emits finished and would otherwise run onFinished() on a
        // run that is being ended.
        run->reply->disconnect(this);
        // A reply that already failed (an error status) is not aborted a second time.
        if (run->reply->isRunning() && run->reply->error() == QNetworkReply::NoError)
            run->reply->abort();
        // Deferred, because this often runs inside a signal of the same reply.
        run->reply->deleteLater();
    }
    // Closed before removal, as some platforms do not delete an open file.
    run->file.reset();
    if (!keepPart)
        removePart(run->job);
    delete run;
}

void MaterialDownloader::fail(Running *run, const QString &message)
{
    // Copied first, since end() deletes the run.
    const QString id = run->job.id;
    end(run, false);
    m_attempts.remove(id);
    emit failed(id, message);
    // Deferred to the event loop, because start() can fail at once inside the loop of startNext(),
    // which would then be entered again.
    QTimer::singleShot(0, this, &MaterialDownloader::startNext);
}

void MaterialDownloader::interrupt(Running *run, const QString &message)
{
    const DownloadJob job = run->job;
    end(run, true);
    const int attempt = ++m_attempts[job.id];
    // Done before the signal below, so a listener that cancels the job in response finds it here.
    m_waiting.insert(job.id, job);
    // With the default 2000 ms the delays are 2000, 4000, 8000, 16000 and 32000, and the sixth,
    // 64000, is cut to 60000. Limiting the shift to 16 keeps a long outage from overflowing the
    // value.
    const qint64 delay = std::min<qint64>(qint64(m_retryDelayMs) << std::min(attempt - 1, 16), kMaxRetryDelayMs);
    QTimer::singleShot(int(delay), this, [this, id = job.id] {
        if (!m_waiting.contains(id))
            return;
        // Put at the front, so a job already under way goes ahead of those not yet started.
        m_queue.prepend(m_waiting.take(id));
        startNext();
    });
    emit interrupted(job.id, message);
    QTimer::singleShot(0, this, &MaterialDownloader::startNext);
}

void MaterialDownloader::restartFromZero(Running *run)
{
    const DownloadJob job = run->job;
    // A job gets one restart per start. If the request without a range is answered with a 206 as
    // well, the job fails with that status.
    if (run->fromZero) {
        fail(
            run,
            tr("The server answered %1.").arg(run->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
        return;
    }
    // Deletes the stale partial file and frees the id, so that start() can register the new run
    // under it at once, without going through the queue.
    end(run, false);
    start(job, true);
}
