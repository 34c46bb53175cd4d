/*
 * Measures the contrast of theme colours against fixed minimums. A table of foreground and
 * background roles is combined with four palettes and both themes, and each combination becomes
 * its own test row. The ratio function is first checked against known values, because the other
 * contrast checks rely on it. Further tests cover white labels on filled buttons and how far the
 * accent may move from the colour that was sent.
 */
#include "utils/theme_colors.h"
#include <QtTest>
#include <optional>

namespace {
using Role = quint32 ThemeColors::*;

// Text, and the icons, large text and control outlines, as WCAG 2.1 AA asks for them.
constexpr double kText = 4.5, kGraphic = 3.0;

// A colour the screens draw over another. A translucent background is painted over `backdrop`
// (the page, or the picture or colour below it).
struct Pair
{
    const char *name;
    // A pointer to a member, not a colour: the same pair can be looked up in whichever theme is
    // being tested.
    Role foreground;
    Role background;
    double minimum;
    // Null when the background is opaque or the backdrop is a literal colour. Takes precedence
    // over fixedBackdrop when both are set.
    Role backdrop = nullptr;
    // For what lies underneath but is no theme role, such as a picture or a video frame. To set
    // it, the entry must pass nullptr for `backdrop` first, as the fields are filled by position.
    std::optional<quint32> fixedBackdrop = std::nullopt;
};

// Each entry yields eight rows, from four palettes in two themes, so a new pair has to hold for
// extreme colours as well. The entry's name becomes part of the row name and should stay unique.
const Pair kPairs[] = {
    {"page text", &ThemeColors::onBackground, &ThemeColors::background, kText},
    {"card text", &ThemeColors::onSurface, &ThemeColors::surface, kText},
    {"pressed card text", &ThemeColors::onSurface, &ThemeColors::surfaceVariant, kText},
    {"secondary text on the page", &ThemeColors::onSurfaceVariant, &ThemeColors::background, kText},
    {"secondary text on a card", &ThemeColors::onSurfaceVariant, &ThemeColors::surface, kText},
    {"accent text on the page (durations, links)", &ThemeColors::accent, &ThemeColors::background, kText},
    {"accent text on a card", &ThemeColors::accent, &ThemeColors::surface, kText},
    {"selected tab on the page", &ThemeColors::secondaryAccent, &ThemeColors::background, kText},
    {"selected tab on a card", &ThemeColors::secondaryAccent, &ThemeColors::surface, kText},
    {"app bar text", &ThemeColors::onPrimary, &ThemeColors::primary, kText},
    {"tinted button on the app bar", &ThemeColors::onPrimary, &ThemeColors::onPrimaryTint, kGraphic,
     &ThemeColors::primary},
    {"secondary container", &ThemeColors::onSecondaryContainer, &ThemeColors::secondaryContainer, kText},
    {"primary container", &ThemeColors::onPrimaryContainer, &ThemeColors::primaryContainer, kText},
    {"error text on the page", &ThemeColors::errorText, &ThemeColors::background, kText},
    {"error text on a card", &ThemeColors::errorText, &ThemeColors::surface, kText},
    {"error mark", &ThemeColors::onError, &ThemeColors::error, kText},
    {"error notice", &ThemeColors::onErrorContainer, &ThemeColors::errorContainer, kText},
    {"error mark on the notice", &ThemeColors::error, &ThemeColors::errorContainer, kGraphic},
    {"live class badge", &ThemeColors::onBadgeLive, &ThemeColors::badgeLive, kGraphic},
    {"recorded video badge", &ThemeColors::onBadgeVideo, &ThemeColors::badgeVideo, kGraphic},
    {"exam badge", &ThemeColors::onBadgeExam, &ThemeColors::badgeExam, kGraphic},
    {"study material badge", &ThemeColors::onBadgeStudy, &ThemeColors::badgeStudy, kGraphic},
    {"study material badge on the page", &ThemeColors::badgeStudy, &ThemeColors::background, kGraphic},
    {"rating", &ThemeColors::onRating, &ThemeColors::rating, kText},
    {"no rating", &ThemeColors::onRatingNone, &ThemeColors::ratingNone, kText},
    {"open ticket", &ThemeColors::onStatusOpen, &ThemeColors::statusOpen, kText},
    {"closed ticket", &ThemeColors::onStatusClosed, &ThemeColors::statusClosed, kText},
    {"toast", &ThemeColors::onToast, &ThemeColors::toast, kText, &ThemeColors::background},
    {"toast over a card", &ThemeColors::onToast, &ThemeColors::toast, kText, &ThemeColors::surface},
    {"native toast", &ThemeColors::onToast, &ThemeColors::toastNative, kText},
    {"management reply", &ThemeColors::onSurface, &ThemeColors::replyManagement, kText},
    {"management reply time", &ThemeColors::onSurfaceVariant, &ThemeColors::replyManagement, kText},
    {"student reply", &ThemeColors::onSurface, &ThemeColors::replyStudent, kText},
    {"student reply time", &ThemeColors::onSurfaceVariant, &ThemeColors::replyStudent, kText},
    {"player controls", &ThemeColors::onMedia, &ThemeColors::mediaControls, kText, &ThemeColors::media},
    {"player controls over a white frame", &ThemeColors::onMedia, &ThemeColors::mediaControls, kText, nullptr,
     0xFFFFFFFF},
    {"player back button", &ThemeColors::media, &ThemeColors::onMedia, kText},
    // The course header's titles lie on the scrim over the course's picture: white is the worst.
    {"header over a white picture", &ThemeColors::onScrim, &ThemeColors::scrimStrong, kText, nullptr, 0xFFFFFFFF},
    {"field box on the page", &ThemeColors::controlOutline, &ThemeColors::background, kGraphic},
    {"field box on a card", &ThemeColors::controlOutline, &ThemeColors::surface, kGraphic},
    {"QR code", &ThemeColors::onPaper, &ThemeColors::paper, kText},
};

// The backend's colours: the demo's, none (the defaults) and two extremes.
struct Palette
{
    const char *name;
    // Absent means that the theme's own default is used. The secondary colour reaches only the
    // light theme; the dark one is built from the primary alone.
    std::optional<QString> primary, secondary;
};
const Palette kPalettes[] = {
    {"demo", QString("#1E5AA8"), QString("#F2A900")},
    {"defaults", std::nullopt, std::nullopt},
    {"very light", QString("#FFEB3B"), QString("#FFF9C4")},
    {"very dark", QString("#1A237E"), QString("#0D1642")},
};
} // namespace

// Every colour pair the screens draw, in both themes and for any colours the backend sends,
// against the WCAG 2.1 AA contrast minimums.
class TestThemeContrast : public QObject
{
    Q_OBJECT

private slots:
    void knownRatios_data()
    {
        // Colours are written as 0xAARRGGBB, with alpha in the top byte.
        QTest::addColumn<quint32>("a");
        QTest::addColumn<quint32>("b");
        QTest::addColumn<double>("ratio");
        // The largest possible ratio: white has luminance 1 and black 0, and 0.05 is added to
        // each, so 1.05 / 0.05 = 21.
        QTest::newRow("black on white") << 0xFF000000u << 0xFFFFFFFFu << 21.0;
        QTest::newRow("white on black, either order") << 0xFFFFFFFFu << 0xFF000000u << 21.0;
        QTest::newRow("equal colours") << 0xFF1E5AA8u << 0xFF1E5AA8u << 1.0;
        // This grey and the next lie on either side of the text minimum. #777777 has a luminance
        // of about 0.1845, so 1.05 / 0.2345 gives 4.48; one step darker gives 1.05 / 0.2312, or
        // 4.54.
        QTest::newRow("#777777 on white, just under 4.5") << 0xFF777777u << 0xFFFFFFFFu << 4.48;
        QTest::newRow("#767676 on white, just over 4.5") << 0xFF767676u << 0xFFFFFFFFu << 4.54;
        // Fully transparent values still count as black and white. A translucent colour must
        // therefore be blended with what lies below it before its ratio means anything.
        QTest::newRow("alpha is ignored") << 0x00000000u << 0x00FFFFFFu << 21.0;
    }
    void knownRatios()
    {
        QFETCH(quint32, a);
        QFETCH(quint32, b);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two decimals, so an exact comparison would fail.
        QVERIFY2(qAbs(Contrast::ratio(a, b) - ratio) < 0.01, qPrintable(QString::number(Contrast::ratio(a, b))));
    }

    void pairs_data()
    {
        // Rows carry finished colours, not roles: theme lookup and blending are done while the
        // table is built, which leaves the test a single comparison.
        QTest::addColumn<quint32>("foreground");
        QTest::addColumn<quint32>("background");
        QTest::addColumn<double>("minimum");
        for (const Palette &palette : kPalettes) {
            for (const bool dark : {false, true}) {
                const ThemeColors theme = dark ? ThemeColors::darkTheme(palette.primary)
                                               : ThemeColors::lightTheme(palette.primary, palette.secondary);
                for (const Pair &pair : kPairs) {
                    // Read as a plain value and, for translucent backgrounds, replaced below by
                    // the blended result. An opaque background goes into the row unchanged.
                    quint32 background = theme.*pair.background;
                    if (pair.backdrop)
                        background = Contrast::over(background, theme.*pair.backdrop);
                    else if (pair.fixedBackdrop)
                        background = Contrast::over(background, *pair.fixedBackdrop);
                    // The palette, theme and pair together make the name unique and say in a
                    // failure which combination is too faint.
                    QTest::addRow("%s, %s, %s", palette.name, dark ? "dark" : "light", pair.name)
                        << theme.*pair.foreground << background << pair.minimum;
                }
            }
        }
    }
    void pairs()
    {
        QFETCH(quint32, foreground);
        QFETCH(quint32, background);
        QFETCH(double, minimum);
        const double ratio = Contrast::ratio(foreground, background);
        // The message prints both colours as eight hex digits, alpha included. The background
        // shown is the blended one, so it may match no theme member.
        QVERIFY2(ratio >= minimum,
                 qPrintable(QString("#%1 on #%2: %3:1, needs %4:1")
                                .arg(foreground, 8, 16, QChar('0'))
                                .arg(background, 8, 16, QChar('0'))
                                .arg(ratio, 0, 'f', 2)
                                .arg(minimum)));
    }

    // The style draws the labels of filled buttons white, whatever it is asked: the fills must
    // take white, whatever the backend's colours, in both themes.
    void filledButtonsTakeWhite_data()
    {
        QTest::addColumn<quint32>("fill");
        for (const Palette &palette : kPalettes) {
            for (const bool dark : {false, true}) {
                const ThemeColors theme = dark ? ThemeColors::darkTheme(palette.primary)
                                               : ThemeColors::lightTheme(palette.primary, palette.secondary);
                // Two fills for each palette and theme, 16 rows in all.
                QTest::addRow("%s, %s, filled", palette.name, dark ? "dark" : "light") << theme.primaryFill;
                QTest::addRow("%s, %s, highlighted", palette.name, dark ? "dark" : "light") << theme.secondaryFill;
            }
        }
    }
    void filledButtonsTakeWhite()
    {
        QFETCH(quint32, fill);
        // White is fixed here instead of being read from the theme, and the stricter text minimum
        // of 4.5 applies because the fill carries a label.
        QVERIFY2(Contrast::ratio(0xFFFFFFFF, fill) >= kText, qPrintable(QString::number(fill, 16)));
    }

    // The backend's colour stays what it sent where it is drawn as a fill (app bar, buttons), and
    // as text too where it is legible there; only where it is not does the accent move.
    void legibleColoursStayNearTheBackend_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("accentIsPrimary");
        // The same blue needs no change on the light theme but does on the dark one; for yellow it
        // is the other way round. The four rows thus cover both outcomes in both themes.
        QTest::newRow("demo blue, light: already legible") << "#1E5AA8" << false << true;
        QTest::newRow("demo blue, dark: lightened") << "#1E5AA8" << true << false;
        QTest::newRow("yellow, light: darkened") << "#FFEB3B" << false << false;
        QTest::newRow("yellow, dark: already legible") << "#FFEB3B" << true << true;
    }
    void legibleColoursStayNearTheBackend()
    {
        QFETCH(QString, primary);
        QFETCH(bool, dark);
        QFETCH(bool, accentIsPrimary);
        // No secondary colour is given, as only the primary and the accent derived from it are
        // compared.
        const ThemeColors theme = dark ? ThemeColors::darkTheme(primary) : ThemeColors::lightTheme(primary, {});
        // The primary must equal the parsed input exactly in both themes, even where it would be
        // illegible as text; the accent is the member that gives way.
        QCOMPARE(theme.primary, *ThemeColors::parseColor(primary));
        // False only demands that the accent has moved. That it is then legible is covered by
        // pairs(), whose palettes include both of these colours.
        QCOMPARE(theme.accent == theme.primary, accentIsPrimary);
    }
};

// Colours are plain integers here, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestThemeContrast)
#include "tst_theme_contrast.moc"
