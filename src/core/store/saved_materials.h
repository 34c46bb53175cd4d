#pragma once
#include "store/base_state.h"
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class MaterialDownloader;
class SavedMaterialsModel;

// One study material the student saved, or is saving, for offline reading.
struct SavedMaterial
{
    QString contentId;
    QString courseId;
    QString courseTitle;
    QString title;
    QString sourceUrl;
    QString type;
    QString fileName; // inside the student's folder, made from a hash of the content id
    qint64 bytes = 0; // the file's length once saved
    QDateTime savedAt;
    QDateTime openedAt; // invalid until it is first opened
    int state = 0;      // SavedMaterials::State
    QString message;    // why it failed, or why it waits
};

// The student's saved materials: what they are, where they are, how far their downloads are, and
// the space they take within the limit. A material may be saved only when the institution allows
// its download. The index (a JSON file) and the files live in the student's private folder;
// queued and unfinished downloads are in the index too, so they go on after a restart of the app.
// Past the limit the oldest unopened file goes first (then the least recently opened); what the
// limit removed is announced in removedByLimit and kept in lastRemoved. Sign-out removes it all.
class SavedMaterials : public BaseState
{
    Q_OBJECT
    Q_PROPERTY(QObject *items READ itemsObject CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(qint64 totalBytes READ totalBytes NOTIFY changed)
    Q_PROPERTY(qint64 limitBytes READ limitBytes WRITE setLimitBytes NOTIFY changed)
    // [{contentId, title, courseTitle, bytes}] of the files the limit removed last.
    Q_PROPERTY(QVariantList lastRemoved READ lastRemoved NOTIFY removedByLimit)
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
public:
    enum State { NotSaved = 0, Queued, Downloading, Saved, Failed };
    Q_ENUM(State)

    static constexpr qint64 kDefaultLimitBytes = 2147483648; // 2 GB

    explicit SavedMaterials(QObject *parent = nullptr);
    ~SavedMaterials() override;

    // Opens the index of `studentId` ("" closes it: nothing is saved then). Unfinished downloads
    // of the index start again.
    void setStudent(const QString &studentId);
    QString student() const { return m_student; }
    bool isActive() const { return !m_student.isEmpty(); }

    // Queues the download; false (and nothing fetched) when `allowDownload` is false, no student
    // is signed in, or the address may not be fetched. Saving a saved or queued one again changes
    // nothing; a failed one is tried again.
    Q_INVOKABLE bool save(const QString &contentId, const QString &courseId, const QString &courseTitle,
                          const QString &title, const QString &sourceUrl, bool allowDownload,
                          const QString &type = QString());
    // Removes the file (or stops its download); nothing is left on disk.
    Q_INVOKABLE void remove(const QString &contentId);
    Q_INVOKABLE void removeCourse(const QString &courseId);
    Q_INVOKABLE void removeAll();
    // Stops a queued or running download and forgets it.
    Q_INVOKABLE void cancel(const QString &contentId);

    Q_INVOKABLE bool isSaved(const QString &contentId) const;
    // The path of the saved file, or "" when it is not saved (or its file has gone); counts as
    // opened now.
    Q_INVOKABLE QString localFile(const QString &contentId);
    // SavedMaterials::State of `contentId`.
    Q_INVOKABLE int state(const QString &contentId) const;
    // 0..1 while it downloads (0 while the length is unknown), 1 when saved.
    Q_INVOKABLE double progress(const QString &contentId) const;
    // Why it failed ("" otherwise).
    Q_INVOKABLE QString message(const QString &contentId) const;
    // The bytes a course's saved files take.
    Q_INVOKABLE qint64 courseBytes(const QString &courseId) const;

    int count() const { return int(m_items.size()); }
    qint64 totalBytes() const;
    qint64 limitBytes() const { return m_limitBytes; }
    void setLimitBytes(qint64 bytes);
    QVariantList lastRemoved() const { return m_lastRemoved; }

    // The records, in the model's order (by course title, then title).
    QList<SavedMaterial> materials() const;
    SavedMaterialsModel *model() const { return m_model; }
    MaterialDownloader *downloader() const { return m_downloader; }
    // The student's folder ("" when no student).
    QString folder() const;
    QString indexPath() const;

signals:
    // A download's progress moved (changed() covers everything else).
    void progressChanged(const QString &contentId);
    // The limit removed these files (see lastRemoved).
    void removedByLimit(const QVariantList &removed);

private:
    QObject *itemsObject() const;
    void load();
    void saveIndex() const;
    void forgetStudent();
    void enforceLimit(const QString &keep);
    void onFinished(const QString &id, qint64 bytes);
    void onFailed(const QString &id, const QString &message);
    void onInterrupted(const QString &id, const QString &message);
    void onProgress(const QString &id, qint64 received, qint64 total);
    void enqueue(const SavedMaterial &item);
    void dropFiles(const SavedMaterial &item);
    void publish();

    QString m_student;
    QHash<QString, SavedMaterial> m_items;
    QHash<QString, QPair<qint64, qint64>> m_progress;
    qint64 m_limitBytes = kDefaultLimitBytes;
    QVariantList m_lastRemoved;
    MaterialDownloader *m_downloader = nullptr;
    SavedMaterialsModel *m_model = nullptr;
};
