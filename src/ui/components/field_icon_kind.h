#pragma once
#include <QObject>
#include <QQmlEngine>

// The marks FieldIcon draws on the left of a text field.
namespace FieldIconKind {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Person, Lock, Email, Location };
Q_ENUM_NS(Kind)
} // namespace FieldIconKind
