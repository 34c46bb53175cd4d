/*
 * Lets QML reach initialsOf() through a singleton; the object holds no state and passes the text
 * on unchanged.
 */
#pragma once
#include "utils/initials.h"
#include <QObject>
#include <QQmlEngine>

// Text rules the views share.
class TextHelpers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit TextHelpers(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QString initials(const QString &text) const { return initialsOf(text); }
};
