#pragma once
#include <QString>
#include <QUrl>

// What an address handed over by the backend may be used for. Every opener, web view, picture
// load and document download asks here before it uses an address; the API client asks which
// addresses may receive the session's credential headers.
namespace AddressPolicy {

// "https:" with a host and no user-info, or "http:" to this machine only (as the API base).
bool isSafeRemote(const QUrl &url);
inline bool isSafeRemote(const QString &url)
{
    return isSafeRemote(QUrl(url));
}

// The private folder of the files the app writes for the desktop to open (a calendar export).
QString ownFilesFolder();
// A local file the app wrote itself, with no host, query or fragment in its address (links
// resolved): directly inside ownFilesFolder(), of a type on that folder's list (".ics"); or a
// saved material directly inside savedFilesFolder(), of a document type the app saves (".pdf",
// office documents, ".txt").
bool isOwnFile(const QUrl &url);
// The signed-in student's folder of saved materials ("" while nobody is signed in): the saved
// materials store sets it when it follows a student.
QString savedFilesFolder();
void setSavedFilesFolder(const QString &folder);

// Open on the desktop (browser, store, or one of the app's own files), load in a web view, fetch
// as a picture or a document: the same remote rule for all four, named apart so a caller says
// what it does.
inline bool mayOpen(const QUrl &url)
{
    return isSafeRemote(url) || isOwnFile(url);
}
inline bool mayLoadInWebView(const QUrl &url)
{
    return isSafeRemote(url);
}
inline bool mayFetch(const QUrl &url)
{
    return isSafeRemote(url);
}

// Same scheme, host and port (default ports filled in).
bool sameOrigin(const QUrl &a, const QUrl &b);
// The API base's origin: only it receives credential headers.
bool isApiOrigin(const QUrl &url);

bool isLoopbackHost(const QString &host);

} // namespace AddressPolicy
