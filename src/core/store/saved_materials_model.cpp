#include "store/saved_materials_model.h"

SavedMaterialsModel::SavedMaterialsModel(SavedMaterials *store) : QAbstractListModel(store), m_store(store)
{}

void SavedMaterialsModel::refresh()
{}

void SavedMaterialsModel::progressMoved(const QString &)
{}

int SavedMaterialsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SavedMaterialsModel::data(const QModelIndex &, int) const
{
    return {};
}

QHash<int, QByteArray> SavedMaterialsModel::roleNames() const
{
    return {
        {ContentIdRole, "contentId"},
        {TitleRole, "title"},
        {CourseIdRole, "courseId"},
        {CourseTitleRole, "courseTitle"},
        {CourseBytesRole, "courseBytes"},
        {TypeRole, "type"},
        {BytesRole, "bytes"},
        {StateRole, "state"},
        {ProgressRole, "progress"},
        {MessageRole, "message"},
        {SavedAtRole, "savedAt"},
        {OpenedRole, "opened"},
    };
}
