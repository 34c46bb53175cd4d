#include "utils/theme_colors.h"

namespace {
constexpr quint32 kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kDefaultPrimary = 0xFF6200EE,
                  kDefaultSecondary = 0xFF03DAC6;

quint32 colorOr(const std::optional<QString> &text, quint32 fallback)
{
    if (!text)
        return fallback;
    return ThemeColors::parseColor(*text).value_or(fallback);
}
} // namespace

std::optional<quint32> ThemeColors::parseColor(const QString &text)
{
    QString t = text;
    const int hash = t.indexOf('#');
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
    return ThemeColors{false,      colorOr(primaryColor, kDefaultPrimary),
                       kWhite,     colorOr(secondaryColor, kDefaultSecondary),
                       kWhite,     0xFFB00020,
                       kWhite,     0xFFEBEBEB,
                       kBlack,     kWhite,
                       kBlack,     kWhite,
                       0xFF757575, 0xFFDDDDDD,
                       0xFF9E9E9E, 0xFF3700B3,
                       0xFF018786};
}

ThemeColors ThemeColors::darkTheme(const std::optional<QString> &primaryColor)
{
    return ThemeColors{true,       colorOr(primaryColor, kDefaultPrimary),
                       kWhite,     colorOr(primaryColor, kDefaultPrimary),
                       kWhite,     0xFFCF6679,
                       kBlack,     0xFF121212,
                       kWhite,     0xFF232323,
                       kWhite,     kBlack,
                       0xFF757575, 0xFFDDDDDD,
                       kBlack,     0xFF3700B3,
                       0xFF03DAC6};
}
