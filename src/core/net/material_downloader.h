#pragma once
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// One file to fetch for offline reading.
struct DownloadJob
{
    QString id;       // the caller's key
    QString url;      // fetched without the API client's headers
    QString filePath; // the finished file; partPath() holds it while it arrives
    qint64 maxBytes = 0;

    // The partial file a resume continues, and the validators it was fetched with.
    QString partPath() const { return filePath + QStringLiteral(".part"); }
    QString partInfoPath() const { return filePath + QStringLiteral(".part.json"); }
};

// Fetches files into place, a few at a time, so that an interrupted one resumes where it stopped:
// the partial file is continued with a range request that names the partial's validator
// (If-Range with its ETag, else its Last-Modified), and starts again from zero when the server
// answers the whole file, sent no validator, or the file changed. A finished file counts only
// once its length matches what the server announced and its checksum matches the one the server
// sent (Repr-Digest or Digest with sha-256 or sha-512, for the whole file; Content-MD5 or
// Content-Digest only on a reply that carried the whole file). Nothing is left on disk of a
// download that failed or was cancelled; a download cut by the network keeps its partial file and
// tries again after retryDelayMs (doubling up to a minute) for as long as it is wanted.
class MaterialDownloader : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultParallel = 3;

    explicit MaterialDownloader(QObject *parent = nullptr);
    ~MaterialDownloader() override;

    // Queues `job` (a job with the same id already queued or running is left as it is).
    void enqueue(const DownloadJob &job);
    // Stops the job and removes its partial file; false when it was neither queued nor running.
    bool cancel(const QString &id);
    // Stops every job and removes their partial files.
    void cancelAll();
    // Stops every job and keeps the partial files (the app is closing: they resume next time).
    void suspendAll();

    bool isQueued(const QString &id) const;
    bool isRunning(const QString &id) const;
    int runningCount() const;

    int maxParallel() const { return m_maxParallel; }
    void setMaxParallel(int count);
    int retryDelayMs() const { return m_retryDelayMs; }
    void setRetryDelayMs(int ms) { m_retryDelayMs = ms; }
    // The bytes free in a folder; by default what the file system reports (tests inject less).
    void setFreeSpaceProbe(std::function<qint64(const QString &folder)> probe);
    // Every body byte received since construction, all jobs together (the resume measures).
    qint64 bytesReceived() const { return m_bytesReceived; }

signals:
    // `total` is -1 while the length is unknown.
    void started(const QString &id);
    void progress(const QString &id, qint64 received, qint64 total);
    // The file is in place and checked.
    void finished(const QString &id, qint64 bytes);
    // The network broke; the partial file stays and the job tries again.
    void interrupted(const QString &id, const QString &message);
    // Nothing of the job is left on disk.
    void failed(const QString &id, const QString &message);

private:
    struct Running;
    void startNext();
    void start(const DownloadJob &job, bool fromZero);
    void onMetaData(Running *run);
    void onReadyRead(Running *run);
    QCoro::Task<void> onFinished(Running *run);
    // Forgets the running job; its partial file stays only when `keepPart`.
    void end(Running *run, bool keepPart);
    void fail(Running *run, const QString &message);
    void interrupt(Running *run, const QString &message);
    void restartFromZero(Running *run);
    qint64 freeSpace(const QString &folder) const;

    QList<DownloadJob> m_queue;
    QHash<QString, DownloadJob> m_waiting; // cut by the network, waiting to try again
    QHash<QString, Running *> m_running;
    QHash<QString, int> m_attempts;
    int m_maxParallel = kDefaultParallel;
    int m_retryDelayMs = 2000;
    qint64 m_bytesReceived = 0;
    std::function<qint64(const QString &)> m_freeSpace;
};
