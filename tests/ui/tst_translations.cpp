/*
 * Installs the app's text catalogue for a given locale and checks which language the sign-in
 * screen and the onboarding controller then speak. Each data row names a locale, the catalogue
 * expected for it and the texts expected on screen. The catalogue goes in before the screen and
 * the controller are built, and cleanup takes it out again, because translators belong to the
 * application object and would carry over into the next row.
 */
#include "app_translations.h"
#include "auth/onboarding_controller.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "screen_host.h"
#include "test_support.h"
#include <QQuickStyle>
#include <QTranslator>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin has to be imported by name, otherwise the linker may drop it and
// its types are unknown to the engine.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

// The catalogue built into the app: chosen from the system language, it replaces the texts of
// both the screens (QML) and the controllers (C++); a language without one keeps English.
class TestTranslations : public QObject
{
    Q_OBJECT

    static void removeTranslators()
    {
        // findChildren returns a list of its own, so deleting translators inside the loop does not
        // disturb the iteration.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    static QString text(QQuickItem *root, const char *name, const char *property = "text")
    {
        QQuickItem *item = findItem(root, name);
        // An item that is not found yields a text no row expects, so the comparison fails with a
        // readable value instead of a null access.
        return item ? item->property(property).toString() : QStringLiteral("<missing>");
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void cleanup() { removeTranslators(); }

    void signInScreenInTheSystemLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("loginHint");
        QTest::addColumn<QString>("onboardingTitle");
        QTest::newRow("German") << "de_DE"
                                << "de"
                                << "Anmelden"
                                << "E-Mail / Benutzername / Telefonnummer eingeben"
                                << "Entdecken Sie noch heute\nIhre neue Fähigkeit";
        // The region differs but the catalogue name is still "de": de_AT gives the same texts as
        // de_DE.
        QTest::newRow("Austrian German falls back to German") << "de_AT"
                                                              << "de"
                                                              << "Anmelden"
                                                              << "E-Mail / Benutzername / Telefonnummer eingeben"
                                                              << "Entdecken Sie noch heute\nIhre neue Fähigkeit";
        // An empty catalogue name means nothing was installed, so the English source texts remain.
        QTest::newRow("French has no catalogue: English stays") << "fr_FR"
                                                                << ""
                                                                << "Login"
                                                                << "Enter Your Email / Username / Phone"
                                                                << "Explore your\nnew skill today";
        QTest::newRow("English") << "en_GB"
                                 << ""
                                 << "Login"
                                 << "Enter Your Email / Username / Phone"
                                 << "Explore your\nnew skill today";
    }
    void signInScreenInTheSystemLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, installed);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));

        // This comes before the screen is created: texts bound with qsTr are not evaluated again
        // just because a translator is added later.
        QCOMPARE(AppTranslations::install(*qApp, QLocale(locale)), installed);
        ScreenHost host(Route::SignInWithEmail, {}, QSize(400, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QTEST(text(host.screen(), "loginButton"), "login");
        QTEST(text(host.screen(), "loginName", "placeholderText"), "loginHint");
        // A text kept in a C++ table and translated where it is shown.
        OnboardingController onboarding;
        QTEST(onboarding.currentTitle(), "onboardingTitle");
    }
};

LMS_QUICK_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
