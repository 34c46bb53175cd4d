#pragma once
#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QString>

// What a screen reader is told about an item: its accessible role and name (an item with no
// accessible interface has neither).
inline QAccessible::Role accessibleRole(QObject *item)
{
    QAccessibleInterface *a = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return a ? a->role() : QAccessible::NoRole;
}

inline QString accessibleName(QObject *item)
{
    QAccessibleInterface *a = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return a ? a->text(QAccessible::Name) : QString();
}
