#pragma once
#include <QLocale>

class QCoreApplication;

// The app's texts are written in English; a catalogue built into the app (":/i18n") replaces
// them when the student's language has one. Date and number formats are not affected: the
// screens format them with their own patterns.
namespace AppTranslations {
// Installs the catalogue for the first of the locale's languages that has one, and Qt's own
// catalogue for it when the system has that. Returns the language installed, or "" for English.
QString install(QCoreApplication &app, const QLocale &locale = QLocale::system());
} // namespace AppTranslations
