#pragma once
#include "store/saved_materials.h"
#include <QAbstractListModel>
#include <QList>

// The saved materials as rows, grouped by course (sorted by course title, then title), for a
// ListView with `section.property: "courseTitle"`.
class SavedMaterialsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        ContentIdRole = Qt::UserRole + 1,
        TitleRole,
        CourseIdRole,
        CourseTitleRole,
        CourseBytesRole, // the bytes of the row's course, all its files together
        TypeRole,
        BytesRole,
        StateRole, // SavedMaterials::State
        ProgressRole,
        MessageRole,
        SavedAtRole,
        OpenedRole, // whether it was opened since it was saved
    };

    explicit SavedMaterialsModel(SavedMaterials *store);

    // Reads the store again (a reset when the rows changed, else row updates).
    void refresh();
    // One row's progress moved.
    void progressMoved(const QString &contentId);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    SavedMaterials *m_store;
    QList<SavedMaterial> m_rows;
    QHash<QString, qint64> m_courseBytes;
};
