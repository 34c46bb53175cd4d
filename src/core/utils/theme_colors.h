#pragma once
#include <QString>
#include <optional>

// Colour roles of a theme as 32-bit ARGB values.
struct ThemeColors
{
    bool dark = false;
    quint32 primary, onPrimary, secondary, onSecondary, error, onError, background, onBackground, surface, onSurface,
        secondaryContainer, onSecondaryContainer, outline, shadow, primaryVariant, secondaryVariant;

    // "#1A73E8" gives 0xFF1A73E8: the first "#" becomes "0xFF" and the text is read as an integer
    // ("0x" hexadecimal). A text that cannot be read gives nothing (the caller keeps its default).
    static std::optional<quint32> parseColor(const QString &text);

    static ThemeColors lightTheme(const std::optional<QString> &primaryColor,
                                  const std::optional<QString> &secondaryColor);
    // The dark theme takes its secondary colour from the primary setting.
    static ThemeColors darkTheme(const std::optional<QString> &primaryColor);
};
