#include "profile/downloads_controller.h"
#include "content/saved_material_action.h"
#include "store/saved_materials.h"
#include "store/saved_materials_model.h"
#include "store/store_registry.h"
#include <QLocale>

DownloadsController::DownloadsController(QObject *parent)
    : ScreenController(parent), m_store(StoreRegistry::instance().savedMaterials())
{
    connect(m_store, &SavedMaterials::changed, this, &DownloadsController::changed);
    connect(m_store, &SavedMaterials::removedByLimit, this, [this](const QVariantList &removed) {
        m_removed = removed;
        emit changed();
    });
    m_removed = m_store->lastRemoved();
}

ScreenController::LoadState DownloadsController::loadState() const
{
    return m_store && m_store->count() > 0 ? LoadState::Loaded : LoadState::Empty;
}

QObject *DownloadsController::items() const
{
    return m_store ? m_store->model() : nullptr;
}

QString DownloadsController::sizeText(qint64 bytes)
{
    const QLocale locale;
    const auto scaled = [&](double unit) {
        const double value = bytes / unit;
        return locale.toString(value, 'f', value == qint64(value) ? 0 : 1);
    };
    if (bytes < 1024)
        return tr("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return tr("%1 KB").arg(scaled(1024.0));
    if (bytes < 1024LL * 1024 * 1024)
        return tr("%1 MB").arg(scaled(1024.0 * 1024));
    return tr("%1 GB").arg(scaled(1024.0 * 1024 * 1024));
}

const QList<qint64> &DownloadsController::limits()
{
    constexpr qint64 MB = 1024 * 1024;
    static const QList<qint64> values{512 * MB, 1024 * MB, SavedMaterials::kDefaultLimitBytes, 5120 * MB, 10240 * MB};
    return values;
}

QStringList DownloadsController::limitLabels() const
{
    QStringList labels;
    for (qint64 limit : limits())
        labels << sizeText(limit);
    return labels;
}

int DownloadsController::limitIndex() const
{
    return m_store ? int(limits().indexOf(m_store->limitBytes())) : -1;
}

void DownloadsController::setLimitIndex(int index)
{
    if (m_store && index >= 0 && index < limits().size())
        m_store->setLimitBytes(limits()[index]);
}

QString DownloadsController::totalText() const
{
    if (!m_store)
        return {};
    return tr("%1 of %2 used").arg(sizeText(m_store->totalBytes()), sizeText(m_store->limitBytes()));
}

QString DownloadsController::removedNotice() const
{
    if (m_removed.isEmpty())
        return {};
    QStringList titles;
    for (const QVariant &item : m_removed)
        titles << item.toMap().value("title").toString();
    return tr("The storage limit removed: %1").arg(titles.join(QStringLiteral(", ")));
}

void DownloadsController::dismissRemovedNotice()
{
    m_removed.clear();
    emit changed();
}

void DownloadsController::remove(const QString &contentId)
{
    if (!m_store)
        return;
    if (m_store->state(contentId) == SavedMaterials::Saved || m_store->state(contentId) == SavedMaterials::Failed)
        m_store->remove(contentId);
    else
        m_store->cancel(contentId);
}

void DownloadsController::removeCourse(const QString &courseId)
{
    if (m_store)
        m_store->removeCourse(courseId);
}

void DownloadsController::removeAll()
{
    if (m_store)
        m_store->removeAll();
}

bool DownloadsController::open(const QString &contentId, const QString &title)
{
    return m_store && SavedMaterialAction::openSaved(m_store, contentId, title);
}

QString DownloadsController::courseHeading(const QString &courseId) const
{
    if (!m_store)
        return {};
    QString title;
    for (const SavedMaterial &material : m_store->materials())
        if (material.courseId == courseId) {
            title = material.courseTitle;
            break;
        }
    return tr("%1 · %2").arg(title, sizeText(m_store->courseBytes(courseId)));
}
