/*
 * Keeps one record per study material in m_items, keyed by content id, and carries it from queued
 * to saved or failed as the downloader reports. A save writes the record to the index and then
 * hands a job to the downloader, whose signals come back through the on... handlers. Those change
 * the record and, where the change must outlast the app, write the index again. Changes reach the
 * screens through publish(), except progress, which moves a single row. The paths, the index and
 * the downloads all hang on m_student; while it is empty nothing is written or deleted.
 */
#include "store/saved_materials.h"
#include "net/material_downloader.h"
#include "net/offline_files.h"
#include "net/session_files.h"
#include "store/saved_materials_model.h"
#include "utils/Logger.h"
#include "utils/address_policy.h"
#include "utils/app_config.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>

namespace {
// The kinds of file a saved material may be stored as, by suffix; anything else has none.
const QStringList &savedTypes()
{
    static const QStringList types{"pdf", "doc", "docx", "ppt", "pptx", "xls", "xlsx",
                                   "odt", "odp", "ods",  "rtf", "txt",  "epub"};
    return types;
}

// The file name of a material: a hash of its id, and a suffix from the allow-list (the material's
// kind, else its address's suffix) so the desktop knows the type.
QString fileNameFor(const QString &contentId, const QString &type, const QString &sourceUrl)
{
    // The first 32 hex digits stand for 128 bits of the hash. The same id gives the same key each
    // time, so a retry with an unchanged suffix writes to the same path.
    const QByteArray key = QCryptographicHash::hash(contentId.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    QString suffix = type.toLower();
    // A type of "PDF" gives ".pdf" at once. A type of "video" with an address ending in
    // "/notes.DOCX?v=2" gives ".docx", as path() leaves the query out; one ending in "/run.exe"
    // gives no suffix.
    if (!savedTypes().contains(suffix))
        suffix = QFileInfo(QUrl(sourceUrl).path()).suffix().toLower();
    return QString::fromLatin1(key) + (savedTypes().contains(suffix) ? "." + suffix : QString());
}

QJsonObject toJson(const SavedMaterial &m)
{
    // JSON numbers are doubles, which hold whole byte counts exactly up to 2^53. A material never
    // opened is written with an empty openedAt, which fromJson() turns back into an invalid time.
    return {{"contentId", m.contentId},
            {"courseId", m.courseId},
            {"courseTitle", m.courseTitle},
            {"title", m.title},
            {"sourceUrl", m.sourceUrl},
            {"type", m.type},
            {"fileName", m.fileName},
            {"bytes", double(m.bytes)},
            {"savedAt", m.savedAt.toString(Qt::ISODateWithMs)},
            {"openedAt", m.openedAt.isValid() ? m.openedAt.toString(Qt::ISODateWithMs) : QString()},
            {"state", m.state},
            {"message", m.message}};
}

SavedMaterial fromJson(const QJsonObject &o)
{
    // A missing key, or one of the wrong type, gives an empty string, 0 or an invalid time rather
    // than an error, so load() has to check what it needs.
    SavedMaterial m;
    m.contentId = o.value("contentId").toString();
    m.courseId = o.value("courseId").toString();
    m.courseTitle = o.value("courseTitle").toString();
    m.title = o.value("title").toString();
    m.sourceUrl = o.value("sourceUrl").toString();
    m.type = o.value("type").toString();
    m.fileName = o.value("fileName").toString();
    m.bytes = qint64(o.value("bytes").toDouble());
    m.savedAt = QDateTime::fromString(o.value("savedAt").toString(), Qt::ISODateWithMs);
    m.openedAt = QDateTime::fromString(o.value("openedAt").toString(), Qt::ISODateWithMs);
    m.state = o.value("state").toInt();
    m.message = o.value("message").toString();
    return m;
}

// A file name the index may name: no folder parts, nothing hidden.
bool isPlainName(const QString &name)
{
    // The name is joined to the student's folder for reading and deleting, so one such as
    // "../x.pdf" would lead out of it.
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.startsWith('.');
}

// Distinct, increasing times, so that two saves or opens in one millisecond keep their order.
QDateTime now()
{
    // Two calls at millisecond 1000 give 1000 and 1001. If the clock is set back while the app
    // runs, the times still go up by one at each call.
    static qint64 last = 0;
    last = std::max(QDateTime::currentMSecsSinceEpoch(), last + 1);
    return QDateTime::fromMSecsSinceEpoch(last, Qt::UTC);
}
} // namespace

SavedMaterials::SavedMaterials(QObject *parent)
    : BaseState(Status::None, parent),
      m_downloader(new MaterialDownloader(this)),
      m_model(new SavedMaterialsModel(this))
{
    // A start for an id already removed is ignored. The index is not written, because load()
    // treats Queued and Downloading alike.
    connect(m_downloader, &MaterialDownloader::started, this, [this](const QString &id) {
        if (auto it = m_items.find(id); it != m_items.end() && it->state != Downloading) {
            it->state = Downloading;
            it->message.clear();
            publish();
        }
    });
    connect(m_downloader, &MaterialDownloader::progress, this, &SavedMaterials::onProgress);
    connect(m_downloader, &MaterialDownloader::finished, this, &SavedMaterials::onFinished);
    connect(m_downloader, &MaterialDownloader::failed, this, &SavedMaterials::onFailed);
    connect(m_downloader, &MaterialDownloader::interrupted, this, &SavedMaterials::onInterrupted);
    // Sign-out: downloads stop before the folders go.
    SessionFiles::addCache([self = QPointer<SavedMaterials>(this)] {
        // The callback can outlast this object; the QPointer then reads null and nothing happens.
        if (self)
            self->forgetStudent();
    });
}

SavedMaterials::~SavedMaterials() = default;

void SavedMaterials::setStudent(const QString &studentId)
{
    // The registry calls this at each change of the signed-in account's state, so the same id must
    // not stop and reload everything.
    if (studentId == m_student)
        return;
    // The index is not written on this path, so the former student's queued items stay on disk for
    // the next time that student is opened.
    m_downloader->suspendAll();
    m_items.clear();
    m_progress.clear();
    m_lastRemoved.clear();
    m_limitBytes = kDefaultLimitBytes;
    m_student = studentId;
    // folder() is built from m_student, so this has to follow the assignment above; with no
    // student it passes an empty path.
    AddressPolicy::setSavedFilesFolder(folder());
    if (!m_student.isEmpty())
        load();
    publish();
}

void SavedMaterials::forgetStudent()
{
    // Unlike setStudent(), this cancels the downloads instead of suspending them, as nothing is to
    // go on later.
    m_downloader->cancelAll();
    m_items.clear();
    m_progress.clear();
    m_lastRemoved.clear();
    m_limitBytes = kDefaultLimitBytes;
    m_student.clear();
    AddressPolicy::setSavedFilesFolder(QString());
    publish();
}

void SavedMaterials::load()
{
    // With no index yet, the list stays empty and the limit stays at its default.
    QFile file(indexPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject index = QJsonDocument::fromJson(file.readAll()).object();
    // The limit is read before the items, because enqueue() below uses it to cap each job.
    if (index.contains("limitBytes"))
        m_limitBytes = std::max<qint64>(1, qint64(index.value("limitBytes").toDouble()));
    for (const QJsonValue &value : index.value("items").toArray()) {
        SavedMaterial item = fromJson(value.toObject());
        // Of two entries with the same id the first one wins.
        if (item.contentId.isEmpty() || !isPlainName(item.fileName) || m_items.contains(item.contentId))
            continue;
        // A missing file has size 0, so it fails this test just as a cut or changed one does. The
        // entry leaves the index at the next write.
        if (item.state == Saved && QFileInfo(folder() + "/" + item.fileName).size() != item.bytes)
            continue; // its file has gone
        if (item.state == Queued || item.state == Downloading) {
            // No transfer survives a restart, so a Downloading record waits again. It is inserted
            // before it is queued, so that the downloader's signals find it.
            item.state = Queued;
            m_items.insert(item.contentId, item);
            enqueue(item);
            continue;
        }
        // An entry with another state number, such as 0 or 9, is dropped.
        if (item.state == Saved || item.state == Failed)
            m_items.insert(item.contentId, item);
    }
}

void SavedMaterials::saveIndex() const
{
    if (!isActive() || !SessionFiles::makePrivateFolder(folder()))
        return;
    QJsonArray items;
    for (const SavedMaterial &item : materials())
        items.append(toJson(item));
    const QJsonObject index{{"version", 1}, {"limitBytes", double(m_limitBytes)}, {"items", items}};
    // QSaveFile replaces the index only at commit(), so a failure at an earlier step leaves the
    // old one whole. The permissions are narrowed before the first byte is written.
    QSaveFile file(indexPath());
    const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        && file.write(QJsonDocument(index).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
    if (!written)
        Logger::Log("SavedMaterials", QStringLiteral("the index could not be written"));
}

void SavedMaterials::enqueue(const SavedMaterial &item)
{
    DownloadJob job;
    job.id = item.contentId;
    job.url = item.sourceUrl;
    job.filePath = folder() + "/" + item.fileName;
    // The smaller bound counts: with 500 MB per file and a limit of 200 MB, the job may take 200
    // MB. A later change of the limit does not reach a job already queued.
    job.maxBytes = std::min(AppConfig::current().savedMaterialMaxBytes, m_limitBytes);
    m_downloader->enqueue(job);
}

bool SavedMaterials::save(const QString &contentId, const QString &courseId, const QString &courseTitle,
                          const QString &title, const QString &sourceUrl, bool allowDownload, const QString &type)
{
    if (!allowDownload || !isActive() || contentId.isEmpty() || !AddressPolicy::mayFetch(QUrl(sourceUrl)))
        return false;
    // Only a failed record falls through; the new one then replaces it under the same id.
    if (auto it = m_items.constFind(contentId); it != m_items.cend() && it->state != Failed)
        return true;
    SavedMaterial item;
    item.contentId = contentId;
    item.courseId = courseId;
    item.courseTitle = courseTitle;
    item.title = title;
    item.sourceUrl = sourceUrl;
    item.type = type;
    item.fileName = fileNameFor(contentId, type, sourceUrl);
    item.savedAt = now();
    item.state = Queued;
    // The record is stored and indexed before the job is queued, so early signals find it and a
    // restart in between still knows of the download.
    m_items.insert(contentId, item);
    m_progress.remove(contentId);
    saveIndex();
    publish();
    enqueue(item);
    return true;
}

void SavedMaterials::dropFiles(const SavedMaterial &item)
{
    // With an empty name the path would be the folder itself, so such a record deletes nothing.
    if (!isActive() || !isPlainName(item.fileName))
        return;
    const QString path = folder() + "/" + item.fileName;
    QFile::remove(path);
    QFile::remove(path + ".part");
    QFile::remove(path + ".part.json");
}

void SavedMaterials::remove(const QString &contentId)
{
    const auto it = m_items.constFind(contentId);
    if (it == m_items.cend())
        return;
    // The download stops first so that it does not write the files again after they are deleted.
    // The record goes last, since dropFiles() still reads it.
    m_downloader->cancel(contentId);
    dropFiles(*it);
    m_items.remove(contentId);
    m_progress.remove(contentId);
    saveIndex();
    publish();
}

void SavedMaterials::removeCourse(const QString &courseId)
{
    // The ids are gathered first because take() below changes the hash, which must not happen
    // while it is being walked.
    QStringList ids;
    for (const SavedMaterial &item : std::as_const(m_items))
        if (item.courseId == courseId)
            ids.append(item.contentId);
    for (const QString &id : ids) {
        m_downloader->cancel(id);
        dropFiles(m_items.take(id));
        m_progress.remove(id);
    }
    if (ids.isEmpty())
        return;
    saveIndex();
    publish();
}

void SavedMaterials::removeAll()
{
    m_downloader->cancelAll();
    for (const SavedMaterial &item : std::as_const(m_items))
        dropFiles(item);
    m_items.clear();
    m_progress.clear();
    saveIndex();
    publish();
}

void SavedMaterials::cancel(const QString &contentId)
{
    const auto it = m_items.constFind(contentId);
    // A failed record is forgotten here as well; only a saved one is left alone.
    if (it != m_items.cend() && it->state != Saved)
        remove(contentId);
}

bool SavedMaterials::isSaved(const QString &contentId) const
{
    return state(contentId) == Saved;
}

QString SavedMaterials::localFile(const QString &contentId)
{
    const auto it = m_items.find(contentId);
    if (it == m_items.end() || it->state != Saved)
        return QString();
    const QString path = folder() + "/" + it->fileName;
    // The file may have been deleted or changed since load() made the same check. The record is
    // then removed, so the material can be saved anew.
    if (QFileInfo(path).size() != it->bytes) {
        Logger::Log("SavedMaterials", QStringLiteral("a saved file has gone"));
        remove(contentId);
        return QString();
    }
    // The time of opening decides how soon enforceLimit() takes this file, so it is written to the
    // index at once.
    it->openedAt = now();
    saveIndex();
    publish();
    return path;
}

int SavedMaterials::state(const QString &contentId) const
{
    const auto it = m_items.constFind(contentId);
    return it == m_items.cend() ? NotSaved : it->state;
}

double SavedMaterials::progress(const QString &contentId) const
{
    const auto it = m_items.constFind(contentId);
    if (it == m_items.cend())
        return 0;
    if (it->state == Saved)
        return 1;
    // Without a report yet the pair is {0, -1}, which gives 0. With 30 of 120 bytes the result is
    // 0.25, and more bytes than announced still give 1.
    const auto [received, total] = m_progress.value(contentId, {0, -1});
    return total > 0 ? std::clamp(double(received) / double(total), 0.0, 1.0) : 0.0;
}

QString SavedMaterials::message(const QString &contentId) const
{
    // An unknown id gives an empty record and so an empty text. A queued item that was interrupted
    // has its reason here too.
    return m_items.value(contentId).message;
}

qint64 SavedMaterials::courseBytes(const QString &courseId) const
{
    qint64 bytes = 0;
    for (const SavedMaterial &item : m_items)
        if (item.courseId == courseId && item.state == Saved)
            bytes += item.bytes;
    return bytes;
}

qint64 SavedMaterials::totalBytes() const
{
    qint64 bytes = 0;
    for (const SavedMaterial &item : m_items)
        if (item.state == Saved)
            bytes += item.bytes;
    return bytes;
}

void SavedMaterials::setLimitBytes(qint64 bytes)
{
    // A limit of 0 or less becomes 1 byte.
    bytes = std::max<qint64>(1, bytes);
    if (bytes == m_limitBytes)
        return;
    m_limitBytes = bytes;
    // No record has an empty id, as save() and load() refuse it, so no file is spared here.
    enforceLimit(QString());
    saveIndex();
    publish();
}

QList<SavedMaterial> SavedMaterials::materials() const
{
    QList<SavedMaterial> list = m_items.values();
    // The course id keeps two courses with the same title from mixing their rows. The content id
    // settles the last ties, since the hash has no fixed order and the model compares rows by
    // position.
    std::sort(list.begin(), list.end(), [](const SavedMaterial &a, const SavedMaterial &b) {
        if (const int c = QString::localeAwareCompare(a.courseTitle, b.courseTitle); c != 0)
            return c < 0;
        if (a.courseId != b.courseId)
            return a.courseId < b.courseId;
        if (const int c = QString::localeAwareCompare(a.title, b.title); c != 0)
            return c < 0;
        return a.contentId < b.contentId;
    });
    return list;
}

QString SavedMaterials::folder() const
{
    return m_student.isEmpty() ? QString() : OfflineFiles::studentFolder(m_student);
}

QString SavedMaterials::indexPath() const
{
    return m_student.isEmpty() ? QString() : folder() + QStringLiteral("/index.json");
}

QObject *SavedMaterials::itemsObject() const
{
    return m_model;
}

// Removes saved files until the total fits, sparing `keep`. With a limit of 100, an unopened file
// of 50, an opened one of 40 and a new one of 30 to keep, the total of 120 falls to 70 once the
// unopened one goes. If only `keep` is left, the loop ends even above the limit.
void SavedMaterials::enforceLimit(const QString &keep)
{
    qint64 total = totalBytes();
    QVariantList removed;
    while (total > m_limitBytes) {
        // The oldest unopened file first, then the one opened longest ago.
        const SavedMaterial *victim = nullptr;
        for (const SavedMaterial &item : std::as_const(m_items)) {
            if (item.state != Saved || item.contentId == keep)
                continue;
            const auto rank = [](const SavedMaterial &m) {
                // False sorts before true, so unopened files come first, by time saved; opened
                // ones follow, by time opened.
                return std::make_pair(m.openedAt.isValid(), m.openedAt.isValid() ? m.openedAt : m.savedAt);
            };
            if (!victim || rank(item) < rank(*victim))
                victim = &item;
        }
        if (!victim)
            break;
        // A copy, because removing the record from the hash destroys what `victim` points to.
        const SavedMaterial gone = *victim;
        removed.append(QVariantMap{{"contentId", gone.contentId},
                                   {"title", gone.title},
                                   {"courseTitle", gone.courseTitle},
                                   {"bytes", gone.bytes}});
        dropFiles(gone);
        m_items.remove(gone.contentId);
        total -= gone.bytes;
    }
    // When nothing had to go, the list of the previous removal stays.
    if (removed.isEmpty())
        return;
    Logger::Log("SavedMaterials", QString::number(removed.size()) + " saved file(s) removed for the limit");
    m_lastRemoved = removed;
    emit removedByLimit(removed);
}

void SavedMaterials::onProgress(const QString &id, qint64 received, qint64 total)
{
    if (!m_items.contains(id))
        return;
    // Reports come often, so only this row is announced, with no full refresh and no write of the
    // index.
    m_progress.insert(id, {received, total});
    m_model->progressMoved(id);
    emit progressChanged(id);
}

void SavedMaterials::onFinished(const QString &id, qint64 bytes)
{
    const auto it = m_items.find(id);
    if (it == m_items.end())
        return;
    // The state and length are set before enforceLimit() so that the new file counts in the total;
    // its id is passed so that it is not the one removed.
    it->state = Saved;
    it->bytes = bytes;
    it->message.clear();
    it->savedAt = now();
    m_progress.remove(id);
    enforceLimit(id);
    saveIndex();
    publish();
}

void SavedMaterials::onFailed(const QString &id, const QString &message)
{
    const auto it = m_items.find(id);
    if (it == m_items.end())
        return;
    it->state = Failed;
    it->message = message;
    m_progress.remove(id);
    // The files go but the record stays, so the screen can show the message and save() can try
    // again.
    dropFiles(*it);
    saveIndex();
    publish();
}

void SavedMaterials::onInterrupted(const QString &id, const QString &message)
{
    const auto it = m_items.find(id);
    if (it == m_items.end())
        return;
    // Unlike a failure, this keeps the files on disk. The index needs no write, as it already
    // lists the item as unfinished.
    it->state = Queued;
    it->message = message;
    publish();
}

void SavedMaterials::publish()
{
    // The model comes first, so that listeners who read its rows see the new state.
    m_model->refresh();
    notifyListeners();
}
