/*
 * Builds the light and dark colour tables from the colours the backend sends, and holds the
 * contrast maths they rest on. Each theme function first fills the base roles, using a default
 * where a colour is absent or unreadable, then hands the table to deriveRoles, which computes or
 * picks the rest. Text colours come from onColor (white or black) or legibleOn (the colour itself,
 * shifted until it reads), and both measure with ratio and luminance. The functions share no
 * state.
 */
#include "utils/theme_colors.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr quint32 kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kDefaultPrimary = 0xFF6200EE,
                  kDefaultSecondary = 0xFF03DAC6;

// A colour that was not sent and one that cannot be parsed end the same way, in the fallback.
quint32 colorOr(const std::optional<QString> &text, quint32 fallback)
{
    if (!text)
        return fallback;
    return ThemeColors::parseColor(*text).value_or(fallback);
}

// The roles the screens draw beyond the base table, from the base roles of the theme.
void deriveRoles(ThemeColors &c)
{
    using namespace Contrast;
    // Order matters below: a role has to be set before another is computed from it, as onPrimary
    // before onPrimaryTint and primaryContainer before onPrimaryContainer.
    const bool dark = c.dark;
    c.onPrimary = onColor(c.primary);
    c.onSecondary = onColor(c.secondary);
    // Both backdrops are passed because one accent is drawn on either; it has to reach 4.5 against
    // the two at once.
    c.accent = legibleOn(c.primary, {c.background, c.surface});
    c.secondaryAccent = legibleOn(c.secondary, {c.background, c.surface});
    c.primaryFill = legibleOn(c.primary, {kWhite});
    c.secondaryFill = legibleOn(c.secondary, {kWhite});
    c.errorText = legibleOn(c.error, {c.background, c.surface});
    c.surfaceVariant = dark ? 0xFF2C2C2C : 0xFFF3F3F3;
    c.onSurfaceVariant = dark ? 0xFFB0B0B0 : 0xFF616161;
    c.outlineVariant = dark ? 0xFF3A3A3A : 0xFFDDDDDD;
    c.controlOutline = dark ? 0xFF8A8A8A : 0xFF757575;
    // Swaps the alpha byte for 0x40, 64/255 or about a quarter: a white onPrimary gives
    // 0x40FFFFFF.
    c.onPrimaryTint = (c.onPrimary & 0x00FFFFFF) | 0x40000000;
    // A light tint of the surface. With the default primary 0xFF6200EE on white, 0.12 gives
    // 0xFFECE0FD.
    c.primaryContainer = mix(c.surface, c.primary, dark ? 0.3 : 0.12);
    c.onPrimaryContainer = legibleOn(c.primary, {c.primaryContainer});
    c.errorContainer = dark ? 0xFF3B1F1E : 0xFFFDECEA;
    c.onErrorContainer = dark ? 0xFFF9DEDC : 0xFF611A15;
    c.scrim = 0x40000000;
    c.scrimStrong = 0x99000000;
    c.onScrim = kWhite;
    c.badgeLive = dark ? 0xFF64B5F6 : 0xFF1E88E5;
    c.badgeVideo = dark ? 0xFFEF5350 : 0xFFE53935;
    c.badgeExam = dark ? 0xFFFFCA28 : 0xFFFFB300;
    c.badgeStudy = dark ? 0xFFB0BEC5 : kBlack;
    // The badges' marks are icons.
    c.onBadgeLive = onColor(c.badgeLive, 3.0);
    // 3.0 is the WCAG minimum for graphics, lower than the 4.5 for text. White on the light
    // theme's 0xFFE53935 reaches about 4.2, so the mark stays white; at 4.5 it would turn black.
    c.onBadgeVideo = onColor(c.badgeVideo, 3.0);
    c.onBadgeExam = onColor(c.badgeExam, 3.0);
    c.onBadgeStudy = onColor(c.badgeStudy, 3.0);
    c.rating = 0xFFFAAE29;
    c.onRating = onColor(c.rating);
    c.ratingNone = 0xFF808080;
    c.onRatingNone = onColor(c.ratingNone);
    c.statusOpen = 0xFFFF9800;
    c.onStatusOpen = onColor(c.statusOpen);
    c.statusClosed = 0xFF4CAF50;
    c.onStatusClosed = onColor(c.statusClosed);
    c.toast = dark ? 0xF2E6E6E6 : 0xE6323232;
    c.toastNative = dark ? 0xFFBDBDBD : 0xFF757575;
    c.onToast = dark ? kBlack : kWhite;
    c.replyManagement = dark ? 0xFF1F3A44 : 0xFFDFEEF3;
    c.replyStudent = c.surface;
    c.media = kBlack;
    c.onMedia = kWhite;
    c.mediaControls = 0xCC000000;
    c.watermark = 0xFFFF0000;
    c.paper = kWhite;
    c.onPaper = kBlack;
    c.shimmer = dark ? 0xFF3A3A3A : 0xFFE0E0E0;
    c.shimmerHighlight = dark ? 0xFF4A4A4A : 0xFFF5F5F5;
}
} // namespace

std::optional<quint32> ThemeColors::parseColor(const QString &text)
{
    QString t = text;
    const int hash = t.indexOf('#');
    // Supplies the opaque alpha of a six-digit colour. With eight digits, "#801A73E8" becomes ten
    // hexadecimal digits and is refused by the range check below.
    if (hash >= 0)
        t.replace(hash, 1, "0xFF");
    bool ok = false;
    const qulonglong value =
        t.startsWith("0x") || t.startsWith("0X") ? t.mid(2).toULongLong(&ok, 16) : t.toULongLong(&ok, 10);
    if (!ok || value > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(value);
}

ThemeColors ThemeColors::lightTheme(const std::optional<QString> &primaryColor,
                                    const std::optional<QString> &secondaryColor)
{
    // Positional: the values follow the declaration order of the struct's fields, so a field added
    // or moved there shifts them. The onPrimary and onSecondary given here are replaced in
    // deriveRoles.
    ThemeColors c{false,      colorOr(primaryColor, kDefaultPrimary),
                  kWhite,     colorOr(secondaryColor, kDefaultSecondary),
                  kWhite,     0xFFB00020,
                  kWhite,     0xFFEBEBEB,
                  kBlack,     kWhite,
                  kBlack,     kWhite,
                  0xFF757575, 0xFFDDDDDD,
                  0xFF9E9E9E, 0xFF3700B3,
                  0xFF018786};
    deriveRoles(c);
    return c;
}

ThemeColors ThemeColors::darkTheme(const std::optional<QString> &primaryColor)
{
    ThemeColors c{true,       colorOr(primaryColor, kDefaultPrimary),
                  kWhite,     colorOr(primaryColor, kDefaultPrimary),
                  kWhite,     0xFFCF6679,
                  kBlack,     0xFF121212,
                  kWhite,     0xFF232323,
                  kWhite,     kBlack,
                  0xFF757575, 0xFFDDDDDD,
                  kBlack,     0xFF3700B3,
                  0xFF03DAC6};
    deriveRoles(c);
    return c;
}

namespace Contrast {
namespace {
// Undoes the sRGB gamma of one channel; shift is 16 for red, 8 for green, 0 for blue. Values up to
// 10 of 255 (0.0392) take the linear branch.
double channel(quint32 argb, int shift)
{
    const double c = ((argb >> shift) & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
int mixChannel(quint32 a, quint32 b, int shift, double t)
{
    // Doubles, since cb - ca is negative when b is darker and would wrap in unsigned arithmetic.
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    return int(std::lround(ca + (cb - ca) * t));
}
} // namespace

double luminance(quint32 argb)
{
    return 0.2126 * channel(argb, 16) + 0.7152 * channel(argb, 8) + 0.0722 * channel(argb, 0);
}

double ratio(quint32 a, quint32 b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

quint32 mix(quint32 a, quint32 b, double t)
{
    // t has to stay within 0 to 1: a channel outside 0 to 255 would spill into its neighbours'
    // bits.
    return 0xFF000000u | quint32(mixChannel(a, b, 16, t)) << 16 | quint32(mixChannel(a, b, 8, t)) << 8
        | quint32(mixChannel(a, b, 0, t));
}

quint32 over(quint32 argb, quint32 backdrop)
{
    // The backdrop goes first, so alpha 0 leaves it as it is. 0x40000000 over white gives
    // 0xFFBFBFBF.
    return mix(backdrop, argb, (argb >> 24) / 255.0);
}

quint32 onColor(quint32 background, double minimum)
{
    if (ratio(kWhite, background) >= minimum)
        return kWhite;
    // For 0xFF03DAC6 white reaches about 1.8 and black about 11.8, so black is returned.
    return ratio(kBlack, background) > ratio(kWhite, background) ? kBlack : kWhite;
}

quint32 legibleOn(quint32 color, std::initializer_list<quint32> backdrops, double minimum)
{
    // The brightest backdrop sets the direction for all of them. At a luminance near 0.18 black
    // and white contrast about equally, roughly 4.6 each.
    double brightest = 0;
    for (quint32 b : backdrops)
        brightest = std::max(brightest, luminance(b));
    // Away from the backdrops: darker on light ones, lighter on dark ones.
    const quint32 target = brightest > 0.18 ? kBlack : kWhite;
    const auto legible = [&](quint32 c) {
        return std::all_of(backdrops.begin(), backdrops.end(), [&](quint32 b) { return ratio(c, b) >= minimum; });
    };
    // Steps of 5%, so the result stays as near the given colour as the minimum allows. Step 0
    // tries the colour itself, made opaque by mix.
    for (int step = 0; step <= 20; ++step) {
        const quint32 candidate = mix(color, target, step / 20.0);
        if (legible(candidate))
            return candidate;
    }
    // Reached when even pure black or white misses the minimum against some backdrop.
    return target;
}
} // namespace Contrast
