#pragma once
#include <QString>
#include <functional>

// The files a student's session leaves on this machine: downloaded documents, pictures and the
// materials saved for offline reading. They sit in folders only the user can read and go at
// sign-out, so the next student on the machine finds none of them.
namespace SessionFiles {

// Creates `folder` if needed and makes it the user's alone (0700), also when it already existed.
bool makePrivateFolder(const QString &folder);

// Adds a cache of the UI (the picture cache) to what clear() empties. Call on the UI thread.
void addCache(std::function<void()> clearCache);

// Empties the document cache and every added cache, then removes the saved materials
// (OfflineFiles). Called at sign-out, on the UI thread.
void clear();

} // namespace SessionFiles
