#include "store/saved_materials.h"
#include "net/material_downloader.h"
#include "net/offline_files.h"
#include "store/saved_materials_model.h"

SavedMaterials::SavedMaterials(QObject *parent)
    : BaseState(Status::None, parent),
      m_downloader(new MaterialDownloader(this)),
      m_model(new SavedMaterialsModel(this))
{}

SavedMaterials::~SavedMaterials() = default;

void SavedMaterials::setStudent(const QString &studentId)
{
    m_student = studentId;
}

bool SavedMaterials::save(const QString &, const QString &, const QString &, const QString &, const QString &,
                          bool allowDownload, const QString &)
{
    return allowDownload && false;
}

void SavedMaterials::remove(const QString &)
{}
void SavedMaterials::removeCourse(const QString &)
{}
void SavedMaterials::removeAll()
{}
void SavedMaterials::cancel(const QString &)
{}

bool SavedMaterials::isSaved(const QString &contentId) const
{
    return state(contentId) == Saved;
}

QString SavedMaterials::localFile(const QString &)
{
    return QString();
}

int SavedMaterials::state(const QString &contentId) const
{
    return m_items.contains(contentId) ? m_items.value(contentId).state : NotSaved;
}

double SavedMaterials::progress(const QString &) const
{
    return 0;
}

QString SavedMaterials::message(const QString &contentId) const
{
    return m_items.value(contentId).message;
}

qint64 SavedMaterials::courseBytes(const QString &) const
{
    return 0;
}

qint64 SavedMaterials::totalBytes() const
{
    return 0;
}

void SavedMaterials::setLimitBytes(qint64 bytes)
{
    m_limitBytes = bytes;
}

QList<SavedMaterial> SavedMaterials::materials() const
{
    return m_items.values();
}

QString SavedMaterials::folder() const
{
    return m_student.isEmpty() ? QString() : OfflineFiles::studentFolder(m_student);
}

QString SavedMaterials::indexPath() const
{
    return m_student.isEmpty() ? QString() : folder() + QStringLiteral("/index.json");
}

QObject *SavedMaterials::itemsObject() const
{
    return m_model;
}
