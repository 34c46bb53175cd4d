#pragma once
#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkDiskCache;

// Pictures loaded by address and kept on disk: ImageCache.source(address) gives an
// "image://cached/..." URL that the "cached" image provider serves from the disk cache, or
// downloads once into it. The provider is added to an engine the first time QML uses the
// singleton there.
//
// Addresses come from the backend: only those AddressPolicy lets the app fetch are loaded, under
// the API client's timeout, deadline, size limit and redirect rule, with no credential header.
// A picture is decoded on a worker thread within a budget (below) and scaled down to fit the
// size asked for; one that is refused or unreadable is dropped from the disk cache.
class ImageCache : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The decode budget: a picture as sent may have at most this many pixels a side and in all
    // (it is decoded whole before scaling in most formats); the decoded picture at most kMaxSide
    // a side; no decoder may allocate more than kAllocationLimitMb.
    static constexpr int kMaxSourceSide = 32768;
    static constexpr qint64 kMaxSourcePixels = 40'000'000;
    static constexpr int kMaxSide = 4096;
    static constexpr int kAllocationLimitMb = 256;

    using Done = std::function<void(const QImage &image, const QString &error)>;

    static ImageCache *instance();
    static ImageCache *create(QQmlEngine *engine, QJSEngine *);

    // Adds the "cached" provider to `engine` unless it has one.
    static void install(QQmlEngine *engine);

    // The provider URL for `address`; empty for an empty address.
    Q_INVOKABLE QUrl source(const QString &address) const;
    static QUrl addressOf(const QString &providerId);

    // Decodes `bytes` within the budget, scaled down to fit `requested` (a side of 0 or less
    // leaves that side free) and never enlarged. A null image and *error when refused or
    // unreadable. Any thread.
    static QImage decode(const QByteArray &bytes, const QSize &requested, QString *error);

    // Fetches `address` (from the disk cache when it holds it) and decodes it on a worker thread,
    // where `done` is then called. Call on the UI thread.
    void load(const QUrl &address, const QSize &requested, Done done);

    // Empties the disk cache (at sign-out). UI thread.
    static void clear();

    // The folder of the disk cache; tests point it elsewhere before the first load.
    static void setCacheDirectory(const QString &path);
    QString cacheDirectory() const;

    QNetworkAccessManager *network();

private:
    explicit ImageCache(QObject *parent = nullptr);
    void forget(const QUrl &address);
    QNetworkAccessManager *m_network = nullptr;
    QNetworkDiskCache *m_disk = nullptr;
};
