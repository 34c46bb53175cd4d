#pragma once
#include <QList>
#include <QObject>
#include <QString>

// The desktop choices of the machine's user, not of the signed-in student: when reminders come
// before a live class, and whether closing the window keeps the app in the tray. They live in a
// file of their own beside the preferences (desktop_settings.ini), so sign-out, which clears the
// preferences, keeps them. The file is small and read once; a change is written at once.
class ReminderSettings : public QObject
{
    Q_OBJECT
public:
    // The offsets a student can choose, in minutes before the class starts.
    static const QList<int> &choices();
    static QList<int> defaultOffsets() { return {10}; }

    explicit ReminderSettings(const QString &filePath, QObject *parent = nullptr);

    // The one instance of the run, over the file beside the preferences.
    static ReminderSettings *instance();
    // Replaces the instance with one over `filePath` (tests and isolated runs).
    static void configure(const QString &filePath);
    static QString defaultFilePath();

    // Sorted minutes out of choices(); empty means no reminders.
    QList<int> offsets() const { return m_offsets; }
    // Keeps the valid ones, sorted and once each.
    void setOffsets(const QList<int> &offsets);
    bool keepInTray() const { return m_keepInTray; }
    void setKeepInTray(bool on);
    QString filePath() const { return m_filePath; }

signals:
    void changed();

private:
    void save();

    QString m_filePath;
    QList<int> m_offsets;
    bool m_keepInTray = false;
};
