/*
 * Keeps course outlines as JSON files and reads them back. The keep methods go through update,
 * which fixes the student's folder and the time on the calling thread, then queues a read, merge
 * and write of the course's file. load queues its read on the same single-thread pool, so it sees
 * the writes asked for earlier. Without a signed-in student, nothing is saved or loaded.
 */
#include "store/outline_cache.h"
#include "platform/preference_store.h"
#include "utils/Logger.h"
#include "utils/clock.h"
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QtConcurrent>

namespace {
// Keys of the file's top level, shared by update and readOutline: {"savedAt": "...", "course":
// {...}, "contents": {"12": {...}}}. Renaming "course" would make the outlines already on disk
// unreadable.
constexpr const char *kSavedAt = "savedAt";
constexpr const char *kCourse = "course";
constexpr const char *kContents = "contents";

// The course id as a file name: the characters a name can always hold, anything else as %XX.
QString fileName(const QString &courseId)
{
    // The last argument adds ~ and . to what is encoded, so "a.b/c" becomes "a%2Eb%2Fc.json" and
    // an id cannot name another folder.
    return QString::fromLatin1(QUrl::toPercentEncoding(courseId, {}, "~.")) + ".json";
}

// A missing file, broken JSON and JSON that is not an object all give null, so callers need one
// test.
Json readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    try {
        Json json = parseJson(file.readAll().toStdString());
        return json.is_object() ? json : Json();
    } catch (const std::exception &e) {
        Logger::Log("OutlineCache.read", QString::fromUtf8(e.what()));
        return Json();
    }
}

bool writePrivateFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile replaces the target only on commit, so a write that fails halfway leaves the
    // earlier outline in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

bool makePrivateFolder(const QString &folder)
{
    return QDir().mkpath(folder)
        && QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

Json courseJson(const ProductVariantModel &course)
{
    Json json = course.toJson();
    if (course.productVariantItems) {
        Json items = Json::array();
        for (const ProductVariantItems &item : *course.productVariantItems)
            items.push_back(item.toJson());
        json["productVariantItems"] = std::move(items);
    }
    return json;
}
} // namespace

OutlineCache::OutlineCache()
{
    // One thread also keeps merges apart: the second of two updates to a course reads the file the
    // first one wrote.
    m_writer.setMaxThreadCount(1);
}

OutlineCache &OutlineCache::instance()
{
    static OutlineCache cache;
    return cache;
}

QString OutlineCache::rootFolder()
{
    PreferenceStore *preferences = PreferenceStore::instanceIfReady();
    const QString settings = preferences ? preferences->filePath() : PreferenceStore::defaultFilePath();
    return QFileInfo(settings).dir().filePath("outlines");
}

QString OutlineCache::studentFolder()
{
    PreferenceStore *preferences = PreferenceStore::instanceIfReady();
    const std::optional<QString> user = preferences ? preferences->getString("auth_user") : std::nullopt;
    if (!user)
        return {};
    try {
        const Json json = parseJson(user->toStdString());
        if (!json.is_object() || !json.contains("id") || json.at("id").is_null())
            return {};
        const QString id = jsonTextForm(json.at("id"));
        // fileName adds ".json", five characters that a folder does not need: id 42 gives
        // "42.json", then "42".
        return id.isEmpty() ? QString() : QDir(rootFolder()).filePath(fileName(id).chopped(5));
    } catch (const std::exception &) {
        return {};
    }
}

void OutlineCache::keepCourse(const QString &courseId, const ProductVariantModel &course)
{
    // The record becomes JSON here, on the calling thread, before the write is queued.
    if (!courseId.isEmpty())
        update(courseId, courseJson(course), std::nullopt);
}

void OutlineCache::keepContent(const QString &courseId, ContentModel content)
{
    if (!courseId.isEmpty() && content.id && !content.id->isEmpty())
        update(courseId, Json(), std::move(content));
}

void OutlineCache::update(const QString &courseId, Json course, std::optional<ContentModel> content)
{
    // Taken now rather than on the worker, so a queued write still goes to the student who was
    // signed in when it was asked for.
    const QString folder = studentFolder();
    if (folder.isEmpty())
        return;
    const QString savedAt = Clock::nowUtc().toString(Qt::ISODateWithMs);
    m_writer.start([folder, courseId, course = std::move(course), content = std::move(content), savedAt] {
        if (!makePrivateFolder(QFileInfo(folder).path()) || !makePrivateFolder(folder))
            return;
        const QString path = QDir(folder).filePath(fileName(courseId));
        Json outline = readFile(path);
        if (outline.is_null()) {
            if (course.is_null())
                return; // a content of a course whose record was never kept
            outline = Json::object();
        }
        // Only a course record renews the time; adding a content leaves savedAt as it was.
        if (!course.is_null()) {
            outline[kCourse] = course;
            outline[kSavedAt] = savedAt.toStdString();
        }
        if (!outline.contains(kContents) || !outline[kContents].is_object())
            outline[kContents] = Json::object();
        if (content)
            outline[kContents][content->id->toStdString()] = content->toJson();
        if (!writePrivateFile(path, QByteArray::fromStdString(outline.dump())))
            Logger::Log("OutlineCache.write", path);
    });
}

namespace {
std::optional<OutlineCache::Outline> readOutline(const QString &path)
{
    const Json json = readFile(path);
    // The course is required, while the time and contents may be missing: savedAt then stays an
    // invalid QDateTime and the hash empty.
    if (!json.is_object() || !json.contains(kCourse) || !json[kCourse].is_object())
        return std::nullopt;
    try {
        OutlineCache::Outline outline;
        outline.course = ProductVariantModel::fromJson(json[kCourse]);
        if (json.contains(kSavedAt) && json[kSavedAt].is_string())
            outline.savedAt = QDateTime::fromString(toQ(json[kSavedAt].get<std::string>()), Qt::ISODateWithMs);
        if (json.contains(kContents) && json[kContents].is_object())
            for (auto it = json[kContents].begin(); it != json[kContents].end(); ++it)
                outline.contents.insert(QString::fromStdString(it.key()).toLongLong(),
                                        ContentModel::fromJson(it.value()));
        return outline;
    } catch (const std::exception &e) {
        // One content that cannot be converted gives up the whole outline, not just that entry.
        Logger::Log("OutlineCache.load", QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}
} // namespace

QCoro::Task<std::optional<OutlineCache::Outline>> OutlineCache::load(QString courseId)
{
    const QString folder = studentFolder();
    if (folder.isEmpty() || courseId.isEmpty())
        co_return std::nullopt;
    // On the writer, so the read comes after every write asked for before it.
    auto outline = std::make_shared<std::optional<Outline>>();
    const QString path = QDir(folder).filePath(fileName(courseId));
    // The task shares ownership of the result, so it has somewhere to write even if the coroutine
    // is destroyed before the read runs.
    QFuture<void> read = QtConcurrent::run(&m_writer, [outline, path] { *outline = readOutline(path); });
    co_await read;
    co_return std::move(*outline);
}

// Blocks the calling thread until the queue is empty.
void OutlineCache::clear()
{
    // After the writes still queued, so none of them brings a file back.
    m_writer.waitForDone();
    QDir(rootFolder()).removeRecursively();
}
