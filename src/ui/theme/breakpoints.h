#pragma once
#include "utils/responsive.h"
#include <QObject>
#include <QQmlEngine>

// The width classes of the layouts, for QML: the same thresholds the C++ side uses.
class Breakpoints : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int tabletWidth READ tabletWidth CONSTANT)
    Q_PROPERTY(int desktopWidth READ desktopWidth CONSTANT)
    Q_PROPERTY(int maxContentWidth READ maxContentWidth CONSTANT)
public:
    enum Kind { Mobile = Responsive::Mobile, Tablet = Responsive::Tablet, Desktop = Responsive::Desktop };
    Q_ENUM(Kind)

    using QObject::QObject;
    int tabletWidth() const { return Responsive::kTabletWidth; }
    int desktopWidth() const { return Responsive::kDesktopWidth; }
    // Content never grows wider than this; wider windows centre it.
    int maxContentWidth() const { return Responsive::kMaxContentWidth; }
    Q_INVOKABLE Kind kindFor(qreal width) const { return Kind(Responsive::kindFor(width)); }
};
