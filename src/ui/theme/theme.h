#pragma once
#include "utils/theme_colors.h"
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class SettingsState;

// The theme in force, recomputed from SettingsState on each of its notifications.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
#define LMS_COLOR_ROLE(name)                                                                                           \
    Q_PROPERTY(QColor name READ name NOTIFY changed)                                                                   \
public:                                                                                                                \
    QColor name() const                                                                                                \
    {                                                                                                                  \
        return QColor::fromRgba(m_colors.name);                                                                        \
    }                                                                                                                  \
                                                                                                                       \
private:
    LMS_COLOR_ROLE(primary)
    LMS_COLOR_ROLE(onPrimary)
    LMS_COLOR_ROLE(secondary)
    LMS_COLOR_ROLE(onSecondary)
    LMS_COLOR_ROLE(error)
    LMS_COLOR_ROLE(onError)
    LMS_COLOR_ROLE(background)
    LMS_COLOR_ROLE(onBackground)
    LMS_COLOR_ROLE(surface)
    LMS_COLOR_ROLE(onSurface)
    LMS_COLOR_ROLE(secondaryContainer)
    LMS_COLOR_ROLE(onSecondaryContainer)
    LMS_COLOR_ROLE(outline)
    LMS_COLOR_ROLE(shadow)
    LMS_COLOR_ROLE(primaryVariant)
    LMS_COLOR_ROLE(secondaryVariant)
#undef LMS_COLOR_ROLE
public:
    static Theme *instance();
    static Theme *create(QQmlEngine *, QJSEngine *);

    bool dark() const
    {
        return m_colors.dark;
    }
    // Declared family; the system falls back to a free font when it is not installed.
    QString fontFamily() const
    {
        return QStringLiteral("Circular Std");
    }
    const ThemeColors &colors() const
    {
        return m_colors;
    }

    // Follows the given store from now on (the registry's SettingsState at start-up).
    void follow(SettingsState *settings);

signals:
    void changed();

private:
    explicit Theme(QObject *parent = nullptr);
    void rebuild();

    QPointer<SettingsState> m_settings;
    ThemeColors m_colors;
};
