#pragma once
#include "store/saved_materials.h"
#include <QQmlEngine>

// SavedMaterials' states (SavedMaterials.Saved, ...) for the screens that show its rows.
struct SavedMaterialsForeign
{
    Q_GADGET
    QML_FOREIGN(SavedMaterials)
    QML_NAMED_ELEMENT(SavedMaterials)
    QML_UNCREATABLE("The saved materials are the student's store.")
};
