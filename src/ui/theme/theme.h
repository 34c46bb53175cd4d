/*
 * Publishes the app's palette to QML and C++ from one ThemeColors value. follow() chooses the
 * settings to listen to, and rebuild() replaces the whole palette and emits changed() once, which
 * refreshes each colour binding. LMS_COLOR_ROLE turns a name into a property and a getter that
 * reads the field of the same name, so a new role needs that field in ThemeColors first. The macro
 * ends in private access, which is why the public section is opened again after the list.
 */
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
    LMS_COLOR_ROLE(accent)
    LMS_COLOR_ROLE(secondaryAccent)
    LMS_COLOR_ROLE(errorText)
    LMS_COLOR_ROLE(primaryFill)
    LMS_COLOR_ROLE(secondaryFill)
    LMS_COLOR_ROLE(surfaceVariant)
    LMS_COLOR_ROLE(onSurfaceVariant)
    LMS_COLOR_ROLE(outlineVariant)
    LMS_COLOR_ROLE(controlOutline)
    LMS_COLOR_ROLE(onPrimaryTint)
    LMS_COLOR_ROLE(primaryContainer)
    LMS_COLOR_ROLE(onPrimaryContainer)
    LMS_COLOR_ROLE(errorContainer)
    LMS_COLOR_ROLE(onErrorContainer)
    LMS_COLOR_ROLE(scrim)
    LMS_COLOR_ROLE(scrimStrong)
    LMS_COLOR_ROLE(onScrim)
    LMS_COLOR_ROLE(badgeLive)
    LMS_COLOR_ROLE(onBadgeLive)
    LMS_COLOR_ROLE(badgeVideo)
    LMS_COLOR_ROLE(onBadgeVideo)
    LMS_COLOR_ROLE(badgeExam)
    LMS_COLOR_ROLE(onBadgeExam)
    LMS_COLOR_ROLE(badgeStudy)
    LMS_COLOR_ROLE(onBadgeStudy)
    LMS_COLOR_ROLE(rating)
    LMS_COLOR_ROLE(onRating)
    LMS_COLOR_ROLE(ratingNone)
    LMS_COLOR_ROLE(onRatingNone)
    LMS_COLOR_ROLE(statusOpen)
    LMS_COLOR_ROLE(onStatusOpen)
    LMS_COLOR_ROLE(statusClosed)
    LMS_COLOR_ROLE(onStatusClosed)
    LMS_COLOR_ROLE(toast)
    LMS_COLOR_ROLE(toastNative)
    LMS_COLOR_ROLE(onToast)
    LMS_COLOR_ROLE(replyManagement)
    LMS_COLOR_ROLE(replyStudent)
    LMS_COLOR_ROLE(media)
    LMS_COLOR_ROLE(onMedia)
    LMS_COLOR_ROLE(mediaControls)
    LMS_COLOR_ROLE(watermark)
    LMS_COLOR_ROLE(paper)
    LMS_COLOR_ROLE(onPaper)
    LMS_COLOR_ROLE(shimmer)
    LMS_COLOR_ROLE(shimmerHighlight)
#undef LMS_COLOR_ROLE
public:
    // Created on the first call and not deleted by this class; C++ and QML share this one object.
    static Theme *instance();
    // The QML engine calls this instead of a constructor. It marks the object as owned by C++, so
    // that an engine going away does not delete it.
    static Theme *create(QQmlEngine *, QJSEngine *);

    bool dark() const
    {
        // Read from the palette and not from the settings, so the flag and the colours change at
        // the same moment.
        return m_colors.dark;
    }
    // Declared family; the system falls back to a free font when it is not installed.
    QString fontFamily() const
    {
        return QStringLiteral("Circular Std");
    }
    const ThemeColors &colors() const
    {
        // Refers to the member that rebuild() overwrites; copy it to keep the colours of an
        // earlier theme.
        return m_colors;
    }

    // Follows the given store from now on (the registry's SettingsState at start-up).
    void follow(SettingsState *settings);

signals:
    // Emitted after the new palette is in place, and also when a rebuild yields the same colours.
    void changed();

private:
    // Private, so instance() is the way in. The palette starts as the light theme without custom
    // colours, usable before follow() is called.
    explicit Theme(QObject *parent = nullptr);
    // No settings or an unset dark flag means light. The secondary colour is used by the light
    // theme only. The web pages' colour scheme is updated here too.
    void rebuild();

    // Becomes null when the settings are destroyed; the palette then stays until the next rebuild.
    QPointer<SettingsState> m_settings;
    ThemeColors m_colors;
};
