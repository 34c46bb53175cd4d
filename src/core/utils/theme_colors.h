#pragma once
#include <QString>
#include <initializer_list>
#include <optional>

// Colour roles of a theme as 32-bit ARGB values.
struct ThemeColors
{
    bool dark = false;
    quint32 primary, onPrimary, secondary, onSecondary, error, onError, background, onBackground, surface, onSurface,
        secondaryContainer, onSecondaryContainer, outline, shadow, primaryVariant, secondaryVariant;

    // Derived from the roles above, so that whatever colours the backend sends stay legible.
    // accent: the primary colour as text, icon or outline on the background and on surfaces;
    // secondaryAccent: the same for the secondary colour (the controls' accent); errorText: the
    // error colour as text there.
    quint32 accent = 0, secondaryAccent = 0, errorText = 0;
    // The fills of the filled (highlighted) buttons: the style draws their labels white, so the
    // backend's colour is darkened where white does not read on it.
    quint32 primaryFill = 0, secondaryFill = 0;
    // Secondary text (durations, dates, hints), quieter fills, the edges of cards and dividers
    // (outlineVariant) and of controls (controlOutline: a field's box, an indicator).
    quint32 surfaceVariant = 0, onSurfaceVariant = 0, outlineVariant = 0, controlOutline = 0;
    // onPrimary at a quarter: buttons filled faintly over the primary colour.
    quint32 onPrimaryTint = 0;
    quint32 primaryContainer = 0, onPrimaryContainer = 0, errorContainer = 0, onErrorContainer = 0;
    // Over pictures and behind sheets.
    quint32 scrim = 0, scrimStrong = 0, onScrim = 0;
    // The round badge of each content kind and the mark on it.
    quint32 badgeLive = 0, onBadgeLive = 0, badgeVideo = 0, onBadgeVideo = 0, badgeExam = 0, onBadgeExam = 0,
            badgeStudy = 0, onBadgeStudy = 0;
    quint32 rating = 0, onRating = 0, ratingNone = 0, onRatingNone = 0;
    quint32 statusOpen = 0, onStatusOpen = 0, statusClosed = 0, onStatusClosed = 0;
    quint32 toast = 0, toastNative = 0, onToast = 0;
    quint32 replyManagement = 0, replyStudent = 0;
    // The player and the camera: always dark, whatever the theme.
    quint32 media = 0, onMedia = 0, mediaControls = 0, watermark = 0;
    // A document page is white whatever the theme.
    quint32 paper = 0, onPaper = 0;
    quint32 shimmer = 0, shimmerHighlight = 0;

    // "#1A73E8" gives 0xFF1A73E8: the first "#" becomes "0xFF" and the text is read as an integer
    // ("0x" hexadecimal). A text that cannot be read gives nothing (the caller keeps its default).
    static std::optional<quint32> parseColor(const QString &text);

    static ThemeColors lightTheme(const std::optional<QString> &primaryColor,
                                  const std::optional<QString> &secondaryColor);
    // The dark theme takes its secondary colour from the primary setting.
    static ThemeColors darkTheme(const std::optional<QString> &primaryColor);
};

// WCAG 2.1 contrast maths over ARGB colours.
namespace Contrast {
// Relative luminance of the colour's RGB (alpha ignored), 0 for black to 1 for white.
double luminance(quint32 argb);
// (lighter + 0.05) / (darker + 0.05): 1 to 21.
double ratio(quint32 a, quint32 b);
// The colour painted over an opaque backdrop (alpha compositing).
quint32 over(quint32 argb, quint32 backdrop);
// White when it reaches `minimum` against the colour, else whichever of white and black
// contrasts more.
quint32 onColor(quint32 background, double minimum = 4.5);
// The colour made lighter or darker, in steps towards white or black, until it reaches `minimum`
// against every backdrop; unchanged when it already does.
quint32 legibleOn(quint32 color, std::initializer_list<quint32> backdrops, double minimum = 4.5);
// a and b mixed: t = 0 gives a, 1 gives b (opaque).
quint32 mix(quint32 a, quint32 b, double t);
} // namespace Contrast
