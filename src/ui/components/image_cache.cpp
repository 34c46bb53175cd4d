#include "components/image_cache.h"
#include <QImageReader>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQuickAsyncImageProvider>
#include <QStandardPaths>

namespace {
QString &cacheDirectoryOverride()
{
    static QString path;
    return path;
}

// Shared by a response (image loader thread) and its download (UI thread): the response may be
// cancelled and deleted before the download ends.
struct Delivery
{
    QMutex mutex;
    QObject *response = nullptr;
};

class CachedImageResponse : public QQuickImageResponse
{
public:
    explicit CachedImageResponse(std::shared_ptr<Delivery> delivery) : m_delivery(std::move(delivery))
    {
        m_delivery->response = this;
    }
    ~CachedImageResponse() override
    {
        QMutexLocker lock(&m_delivery->mutex);
        m_delivery->response = nullptr;
    }
    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

    void deliver(const QImage &image, const QString &error)
    {
        m_image = image;
        m_error = error;
        emit finished();
    }

private:
    std::shared_ptr<Delivery> m_delivery;
    QImage m_image;
    QString m_error;
};

class CachedImageProvider : public QQuickAsyncImageProvider
{
public:
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override
    {
        auto delivery = std::make_shared<Delivery>();
        auto *response = new CachedImageResponse(delivery);
        const QUrl address = ImageCache::addressOf(id);
        // The network lives on the UI thread; the reply is decoded there and handed back.
        QMetaObject::invokeMethod(ImageCache::instance(), [address, requestedSize, delivery] {
            QNetworkRequest request(address);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
            QNetworkReply *reply = ImageCache::instance()->network()->get(request);
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, requestedSize, delivery] {
                reply->deleteLater();
                QImage image;
                QString error;
                if (reply->error() != QNetworkReply::NoError) {
                    error = reply->errorString();
                } else {
                    QImageReader reader(reply);
                    if (requestedSize.isValid()) {
                        const QSize full = reader.size();
                        if (full.isValid())
                            reader.setScaledSize(full.scaled(requestedSize, Qt::KeepAspectRatioByExpanding));
                    }
                    if (!reader.read(&image))
                        error = reader.errorString();
                }
                QMutexLocker lock(&delivery->mutex);
                if (auto *target = static_cast<CachedImageResponse *>(delivery->response))
                    QMetaObject::invokeMethod(
                        target, [target, image, error] { target->deliver(image, error); }, Qt::QueuedConnection);
            });
        });
        return response;
    }
};
} // namespace

ImageCache::ImageCache(QObject *parent) : QObject(parent)
{}

ImageCache *ImageCache::instance()
{
    static ImageCache *cache = new ImageCache;
    return cache;
}

ImageCache *ImageCache::create(QQmlEngine *engine, QJSEngine *)
{
    install(engine);
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ImageCache::install(QQmlEngine *engine)
{
    if (engine && !engine->imageProvider("cached"))
        engine->addImageProvider("cached", new CachedImageProvider);
}

QUrl ImageCache::source(const QString &address) const
{
    if (address.isEmpty())
        return {};
    return QUrl("image://cached/" + QString::fromLatin1(address.toUtf8().toBase64(QByteArray::Base64UrlEncoding)));
}

QUrl ImageCache::addressOf(const QString &providerId)
{
    return QUrl(QString::fromUtf8(QByteArray::fromBase64(providerId.toLatin1(), QByteArray::Base64UrlEncoding)));
}

void ImageCache::setCacheDirectory(const QString &path)
{
    cacheDirectoryOverride() = path;
}

QString ImageCache::cacheDirectory() const
{
    if (!cacheDirectoryOverride().isEmpty())
        return cacheDirectoryOverride();
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/images";
}

QNetworkAccessManager *ImageCache::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_disk = new QNetworkDiskCache(this);
        m_disk->setCacheDirectory(cacheDirectory());
        m_disk->setMaximumCacheSize(100 * 1024 * 1024);
        m_network->setCache(m_disk);
    }
    return m_network;
}
