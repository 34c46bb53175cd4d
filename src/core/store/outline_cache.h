#pragma once
#include "models/content_model.h"
#include "models/product_variant_model.h"
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QThreadPool>
#include <optional>

// The last outline of each course the student opened (the course with its tabs, and every tab
// and chapter content the course screen fetched), kept so the screen can show it when the
// backend cannot be reached. One file per course in a folder of the signed-in student's own
// beside the preferences (<data folder>/outlines/<user id>/<course id>.json, 0700 and 0600);
// sign-out removes the whole folder. Files are written on a worker, in the order asked.
class OutlineCache
{
public:
    struct Outline
    {
        QDateTime savedAt;
        ProductVariantModel course;
        QHash<qint64, ContentModel> contents; // by content id
    };

    static OutlineCache &instance();

    // Replaces the course's record (keeping its saved contents) and stamps the outline now.
    void keepCourse(const QString &courseId, const ProductVariantModel &course);
    // Adds or replaces one content of the course's outline. A chapter can hold thousands of
    // contents: the caller moves it in, and it is turned into JSON on the worker with the write.
    void keepContent(const QString &courseId, ContentModel content);
    // The saved outline of the course for the signed-in student, read on a worker.
    QCoro::Task<std::optional<Outline>> load(QString courseId);
    // Removes every student's outlines (sign-out).
    void clear();

    // The folder of all students' outlines, and of the signed-in student's ("" when no one is).
    static QString rootFolder();
    static QString studentFolder();
    // Blocks until every write asked so far is on disk (tests, exit).
    void waitForWrites() { m_writer.waitForDone(); }

private:
    OutlineCache();
    // Merges `course` (when not null) and `content` (when given) into the course's file, on the
    // worker.
    void update(const QString &courseId, Json course, std::optional<ContentModel> content);

    QThreadPool m_writer; // one thread: reads and writes in the order they were asked
};
