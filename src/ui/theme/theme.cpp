#include "theme/theme.h"
#include "store/settings.module.h"

Theme *Theme::instance()
{
    static Theme *theme = new Theme;
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

Theme::Theme(QObject *parent) : QObject(parent), m_colors(ThemeColors::lightTheme({}, {}))
{}

void Theme::follow(SettingsState *settings)
{
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (settings)
        connect(settings, &SettingsState::changed, this, &Theme::rebuild);
    rebuild();
}

void Theme::rebuild()
{
    const std::optional<QString> primary = m_settings ? m_settings->primaryColor : std::nullopt;
    const std::optional<QString> secondary = m_settings ? m_settings->secondaryColor : std::nullopt;
    const bool dark = m_settings && m_settings->isDarkTheme.value_or(false);
    m_colors = dark ? ThemeColors::darkTheme(primary) : ThemeColors::lightTheme(primary, secondary);
    emit changed();
}
