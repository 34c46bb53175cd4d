#pragma once
#include <QCoroTask>
#include <QString>
#include <optional>

// Documents downloaded for the in-app viewers, kept under the app's cache folder, one file per
// address. A file is written whole or not at all (a temporary file renamed when complete), so a
// download cut off half-way is never taken for a document on a later open.
class DocumentCache
{
public:
    // The local file for `url`: the cached copy, else a fresh download without the API client's
    // headers. Nothing when the download fails or the server does not answer 200.
    static QCoro::Task<std::optional<QString>> fetch(QString url);
    // The cached copy of `url`, if there is one; no download.
    static std::optional<QString> cached(const QString &url);
    // Drops the copy of `url` (a file the viewer could not read).
    static void forget(const QString &url);
    // Where the copy of `url` is (or would be) kept.
    static QString pathFor(const QString &url);
    // The folder of the copies; tests point it elsewhere.
    static QString folder();
    static void setFolderForTests(const QString &folder);
};
