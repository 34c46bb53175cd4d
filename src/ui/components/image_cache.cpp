#include "components/image_cache.h"
#include "net/api.h"
#include "net/session_files.h"
#include "utils/Logger.h"
#include "utils/address_policy.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQuickAsyncImageProvider>
#include <QStandardPaths>
#include <QThreadPool>

namespace {
QString &cacheDirectoryOverride()
{
    static QString path;
    return path;
}

// The formats a backend picture may come in; anything else (vector formats included) is refused.
const QList<QByteArray> kPictureFormats{"png", "jpeg", "jpg", "gif", "webp", "bmp"};

// The size to decode `full` at: fitted inside the requested box and within kMaxSide, keeping the
// aspect ratio; never larger than `full`.
QSize fittedSize(const QSize &full, const QSize &requested)
{
    QSize box(ImageCache::kMaxSide, ImageCache::kMaxSide);
    if (requested.width() > 0)
        box.setWidth(std::min(requested.width(), ImageCache::kMaxSide));
    if (requested.height() > 0)
        box.setHeight(std::min(requested.height(), ImageCache::kMaxSide));
    if (full.width() <= box.width() && full.height() <= box.height())
        return full;
    return full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Marks a reply aborted because the session's pictures are dropped.
constexpr char kAbandoned[] = "lmsAbandoned";

// Shared by a response (image loader thread) and its load (UI thread, then a worker): the
// response may be cancelled and deleted before the load ends.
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
        // The network lives on the UI thread; the picture is decoded on a worker and handed back
        // (queued: the response may be finished only after it has been returned).
        ImageCache::Done done = [delivery](const QImage &image, const QString &error) {
            QMutexLocker lock(&delivery->mutex);
            if (auto *target = static_cast<CachedImageResponse *>(delivery->response))
                QMetaObject::invokeMethod(
                    target, [target, image, error] { target->deliver(image, error); }, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(ImageCache::instance(), [address, requestedSize, done] {
            ImageCache::instance()->load(address, requestedSize, done);
        });
        return response;
    }
};

// The pictures go with the session's other files at sign-out.
void clearPicturesAtSignOut()
{
    SessionFiles::addCache(&ImageCache::clear);
}
Q_COREAPP_STARTUP_FUNCTION(clearPicturesAtSignOut)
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

QImage ImageCache::decode(const QByteArray &bytes, const QSize &requested, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMb);
    if (!kPictureFormats.contains(reader.format())) {
        *error = QStringLiteral("not a picture format");
        return {};
    }
    // The header alone says how large the picture is; nothing is decoded past the budget.
    const QSize full = reader.size();
    if (full.isEmpty()) {
        *error = QStringLiteral("unreadable picture");
        return {};
    }
    if (full.width() > kMaxSourceSide || full.height() > kMaxSourceSide
        || qint64(full.width()) * full.height() > kMaxSourcePixels) {
        *error = QStringLiteral("picture larger than the decode budget");
        return {};
    }
    const QSize target = fittedSize(full, requested);
    if (target != full)
        reader.setScaledSize(target);
    QImage image;
    if (!reader.read(&image)) {
        *error = reader.errorString();
        return {};
    }
    return image;
}

void ImageCache::load(const QUrl &address, const QSize &requested, Done done)
{
    if (!AddressPolicy::mayFetch(address)) {
        Logger::Log("ImageCache", QStringLiteral("Picture refused: the address may not be fetched"));
        done({}, QStringLiteral("address refused"));
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    APIHelper::limitRequest(request);
    QNetworkReply *reply = network()->get(request);
    APIHelper::limitReply(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, address, requested, done] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            forget(address);
            // A picture abandoned at sign-out is no failure to report: the view just stays empty.
            done({}, reply->property(kAbandoned).toBool() ? QString() : reply->errorString());
            return;
        }
        QThreadPool::globalInstance()->start([bytes = reply->readAll(), address, requested, done] {
            QString error;
            const QImage image = decode(bytes, requested, &error);
            if (image.isNull()) {
                Logger::Log("ImageCache", "Picture not shown: " + error);
                QMetaObject::invokeMethod(ImageCache::instance(),
                                          [address] { ImageCache::instance()->forget(address); });
            }
            done(image, error);
        });
    });
}

void ImageCache::forget(const QUrl &address)
{
    if (m_disk)
        m_disk->remove(address);
}

void ImageCache::clear()
{
    ImageCache *cache = instance();
    // Pictures still arriving would land in the emptied cache: they are abandoned.
    if (cache->m_network)
        for (QNetworkReply *reply : cache->m_network->findChildren<QNetworkReply *>()) {
            reply->setProperty(kAbandoned, true);
            reply->abort();
        }
    if (cache->m_disk)
        cache->m_disk->clear();
    else
        QDir(cache->cacheDirectory()).removeRecursively();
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
        SessionFiles::makePrivateFolder(cacheDirectory());
        m_disk->setCacheDirectory(cacheDirectory());
        m_disk->setMaximumCacheSize(100 * 1024 * 1024);
        m_network->setCache(m_disk);
    }
    return m_network;
}
