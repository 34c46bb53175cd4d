#include "theme/theme.h"
#include "store/settings.module.h"
#include <QByteArray>

namespace {
// Web pages see the theme through `prefers-color-scheme`. The web engine takes it from its
// Chromium flags, which it reads once, when the first web view starts it: until then each change
// of the theme rewrites them (after that, pages follow a change from the next start on).
void preferColorSchemeForWebPages(bool dark)
{
    static const QByteArray given = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Blink's scheme values: 0 dark, 1 light.
    const QByteArray scheme = QByteArray("--blink-settings=preferredColorScheme=") + (dark ? "0" : "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", given.isEmpty() ? scheme : given + ' ' + scheme);
}
} // namespace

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
    preferColorSchemeForWebPages(dark);
    emit changed();
}
