#pragma once
#include <QCoroTask>
#include <QString>
#include <optional>

// Documents downloaded for the in-app viewers, kept under the app's cache folder, one file per
// address. A file is written whole or not at all (a temporary file renamed when complete), so a
// download cut off half-way is never taken for a document on a later open. The folder is the
// user's alone (0700, files 0600); it holds at most the configured number of bytes
// (documentCacheMaxBytes), the least recently used copies going first; sign-out empties it.
class DocumentCache
{
public:
    // The local file for `url`: the cached copy, else a fresh download without the API client's
    // headers. Nothing when the address may not be fetched, the download fails, the server does
    // not answer 200, or the document alone is larger than the cache.
    static QCoro::Task<std::optional<QString>> fetch(QString url);
    // The cached copy of `url`, if there is one (it counts as used now); no download.
    static std::optional<QString> cached(const QString &url);
    // Drops the copy of `url` (a file the viewer could not read).
    static void forget(const QString &url);
    // Drops every copy; a download still running is not kept either.
    static void clear();
    // Where the copy of `url` is (or would be) kept.
    static QString pathFor(const QString &url);
    // The folder of the copies; tests point it elsewhere.
    static QString folder();
    static void setFolderForTests(const QString &folder);
};
