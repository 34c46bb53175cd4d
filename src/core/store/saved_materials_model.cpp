/*
 * Shows the store's records as list rows from a copy taken at each refresh(). The store calls
 * refresh() after a change to its records and progressMoved() when only a download advanced.
 * Progress is not in the copy: data() asks the store for it each time.
 */
#include "store/saved_materials_model.h"

// The store is also the QObject parent, so it owns the model and m_store stays valid while rows
// are read.
SavedMaterialsModel::SavedMaterialsModel(SavedMaterials *store) : QAbstractListModel(store), m_store(store)
{}

void SavedMaterialsModel::refresh()
{
    const QList<SavedMaterial> rows = m_store->materials();
    QHash<QString, qint64> courseBytes;
    for (const SavedMaterial &row : rows)
        if (row.state == SavedMaterials::Saved)
            courseBytes[row.courseId] += row.bytes;
    // Only ids and their order are compared. A changed state or title keeps the rows and sends
    // dataChanged, so a view holds its scroll position; an added, removed or moved row needs a
    // reset.
    const bool sameRows = rows.size() == m_rows.size()
        && std::equal(rows.begin(), rows.end(), m_rows.begin(),
                      [](const SavedMaterial &a, const SavedMaterial &b) { return a.contentId == b.contentId; });
    if (!sameRows)
        beginResetModel();
    // For a reset, the rows must change between the begin and end calls.
    m_rows = rows;
    m_courseBytes = courseBytes;
    if (!sameRows)
        endResetModel();
    else if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void SavedMaterialsModel::progressMoved(const QString &contentId)
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].contentId == contentId) {
            // Naming the role lets views read again only the progress.
            emit dataChanged(index(row), index(row), {ProgressRole});
            return;
        }
    }
}

int SavedMaterialsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SavedMaterialsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SavedMaterial &row = m_rows[index.row()];
    switch (role) {
    case ContentIdRole: return row.contentId;
    case TitleRole: return row.title;
    case CourseIdRole: return row.courseId;
    case CourseTitleRole: return row.courseTitle;
    case CourseBytesRole: return m_courseBytes.value(row.courseId);
    case TypeRole: return row.type;
    case BytesRole: return row.bytes;
    case StateRole: return row.state;
    case ProgressRole: return m_store->progress(row.contentId);
    case MessageRole: return row.message;
    case SavedAtRole: return row.savedAt;
    case OpenedRole: return row.openedAt.isValid();
    default: return {};
    }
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
