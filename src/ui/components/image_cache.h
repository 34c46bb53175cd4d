#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkDiskCache;

// Pictures loaded by address and kept on disk: ImageCache.source(address) gives an
// "image://cached/..." URL that the "cached" image provider serves from the disk cache, or
// downloads once into it. The provider is added to an engine the first time QML uses the
// singleton there.
class ImageCache : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static ImageCache *instance();
    static ImageCache *create(QQmlEngine *engine, QJSEngine *);

    // Adds the "cached" provider to `engine` unless it has one.
    static void install(QQmlEngine *engine);

    // The provider URL for `address`; empty for an empty address.
    Q_INVOKABLE QUrl source(const QString &address) const;
    static QUrl addressOf(const QString &providerId);

    // The folder of the disk cache; tests point it elsewhere before the first load.
    static void setCacheDirectory(const QString &path);
    QString cacheDirectory() const;

    QNetworkAccessManager *network();

private:
    explicit ImageCache(QObject *parent = nullptr);
    QNetworkAccessManager *m_network = nullptr;
    QNetworkDiskCache *m_disk = nullptr;
};
