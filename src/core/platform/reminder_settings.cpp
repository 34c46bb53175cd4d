/*
 * Holds the reminder times and the tray choice in memory, loaded from an INI file by the
 * constructor. Both setters follow one path: they ignore a value equal to the current one, and
 * otherwise store it, write the whole file and emit changed(). Offsets pass through validOffsets()
 * on loading and on setting, so m_offsets is sorted, free of duplicates and drawn from choices(),
 * or is the default.
 */
#include "platform/reminder_settings.h"
#include "platform/preference_store.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <memory>

namespace {
const QString kOffsetsKey = QStringLiteral("reminderOffsets");
const QString kKeepInTrayKey = QStringLiteral("keepInTray");

std::unique_ptr<ReminderSettings> &current()
{
    static std::unique_ptr<ReminderSettings> settings;
    return settings;
}

// For example, {30, 7, 5, 30} becomes {5, 30}: 7 is not a choice and the second 30 is a repeat.
QList<int> validOffsets(const QList<int> &offsets)
{
    QList<int> valid;
    for (int minutes : offsets)
        if (ReminderSettings::choices().contains(minutes) && !valid.contains(minutes))
            valid << minutes;
    std::sort(valid.begin(), valid.end());
    return valid;
}

// "5,30" as written by save(); an empty text is no reminders. A value with no usable minute in
// it (edited by hand, or from another version) gives the default, not silence.
QList<int> readOffsets(const QSettings &file)
{
    if (!file.contains(kOffsetsKey))
        return ReminderSettings::defaultOffsets();
    // QSettings reads an unquoted 5,30 in an INI file as a list and a quoted one as a single text;
    // joining brings both to the same form.
    const QString text = file.value(kOffsetsKey).toStringList().join(',').trimmed();
    if (text.isEmpty())
        return {};
    QList<int> read;
    for (const QString &part : text.split(',')) {
        bool ok = false;
        const int minutes = part.trimmed().toInt(&ok);
        if (ok)
            read << minutes;
    }
    const QList<int> valid = validOffsets(read);
    // "5,x,30" still gives {5, 30}, while "7" leaves nothing valid and gives the default {10}.
    return valid.isEmpty() ? ReminderSettings::defaultOffsets() : valid;
}

bool readBool(const QSettings &file, const QString &key)
{
    // A missing key reads as an empty text and so gives false.
    const QString text = file.value(key).toString().trimmed().toLower();
    return text == "true" || text == "1";
}
} // namespace

const QList<int> &ReminderSettings::choices()
{
    static const QList<int> minutes{5, 10, 15, 30, 60};
    return minutes;
}

ReminderSettings::ReminderSettings(const QString &filePath, QObject *parent) : QObject(parent), m_filePath(filePath)
{
    const QSettings file(m_filePath, QSettings::IniFormat);
    m_offsets = readOffsets(file);
    m_keepInTray = readBool(file, kKeepInTrayKey);
}

ReminderSettings *ReminderSettings::instance()
{
    if (!current())
        current() = std::make_unique<ReminderSettings>(defaultFilePath());
    return current().get();
}

void ReminderSettings::configure(const QString &filePath)
{
    // The previous instance is destroyed here, so pointers from instance() and connections to its
    // changed() end with it.
    current() = std::make_unique<ReminderSettings>(filePath);
}

QString ReminderSettings::defaultFilePath()
{
    return QFileInfo(PreferenceStore::defaultFilePath()).dir().filePath("desktop_settings.ini");
}

void ReminderSettings::setOffsets(const QList<int> &offsets)
{
    const QList<int> valid = validOffsets(offsets);
    // Compared after cleaning: with {5, 30} in place, setting {30, 5, 5} neither writes nor
    // signals.
    if (valid == m_offsets)
        return;
    m_offsets = valid;
    save();
    emit changed();
}

void ReminderSettings::setKeepInTray(bool on)
{
    if (on == m_keepInTray)
        return;
    m_keepInTray = on;
    save();
    emit changed();
}

void ReminderSettings::save()
{
    PreferenceStore::makePrivateFolder(QFileInfo(m_filePath).absolutePath());
    {
        // The inner scope ends the QSettings object before the permissions are set, so it can
        // write nothing after that. The file may not exist until sync() has created it.
        QSettings file(m_filePath, QSettings::IniFormat);
        QStringList minutes;
        for (int offset : m_offsets)
            minutes << QString::number(offset);
        // One text, so that "none" is an empty value and not a missing key.
        file.setValue(kOffsetsKey, minutes.join(','));
        file.setValue(kKeepInTrayKey, m_keepInTray);
        file.sync();
    }
    QFile::setPermissions(m_filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
