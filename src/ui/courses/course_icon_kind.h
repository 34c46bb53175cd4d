#pragma once
#include <QObject>
#include <QQmlEngine>

// The marks CourseIcon draws.
namespace CourseIconKind {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Play, Calendar, Person, Book, Logout };
Q_ENUM_NS(Kind)
} // namespace CourseIconKind
