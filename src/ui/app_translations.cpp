/*
 * Loads the app's catalogue for the locale and then Qt's own, both owned by the application
 * object.
 */
#include "app_translations.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace AppTranslations {

QString install(QCoreApplication &app, const QLocale &locale)
{
    auto *own = new QTranslator(&app);
    if (!own->load(locale, QStringLiteral("quillbrook-lms"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete own;
        return {};
    }
    app.installTranslator(own);
    // The toolkit's own texts (standard dialog buttons, text-field menus) in the same language.
    auto *toolkit = new QTranslator(&app);
    // Asks for the language actually found, not the locale's first choice, so that dialog buttons
    // match the app's texts when a later preference was used.
    if (toolkit->load(QLocale(own->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(toolkit);
    else
        delete toolkit;
    return own->language();
}

} // namespace AppTranslations
