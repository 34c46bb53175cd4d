/*
 * Turns live classes into an .ics file and opens it through the desktop. withJoiningAddresses()
 * fills in class data that is absent, fileNameFor() derives a file name from a class, and
 * publish() builds the events, writes the file into the app's own folder and opens it. A JSON
 * record kept per student in the preferences goes into building the events and is stored again
 * only after the file has opened, so a failed attempt leaves the stored record as it was.
 */
#include "content/calendar_export.h"
#include "components/toaster.h"
#include "components/url_launcher.h"
#include "models/icalendar.h"
#include "net/session_files.h"
#include "platform/preference_store.h"
#include "store/content.module.h"
#include "utils/Logger.h"
#include "utils/address_policy.h"
#include "utils/app_config.h"
#include "utils/clock.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace {
// The files go at sign-out with the student's other files.
void clearFilesAtSignOut()
{
    // The static's initialiser runs once per process, so repeated exports register the folder's
    // removal a single time.
    static const bool added = [] {
        SessionFiles::addCache([] { QDir(AddressPolicy::ownFilesFolder()).removeRecursively(); });
        return true;
    }();
    Q_UNUSED(added);
}

// A stored text that does not parse reads as nothing.
Json parsedOrNull(const std::optional<QString> &text)
{
    try {
        return text ? parseJson(text->toStdString()) : Json();
    } catch (const Json::exception &) {
        return Json();
    }
}

// The preference holding what was written for the signed-in student, or "" without one.
QString writtenKey(const PreferenceStore &preferences)
{
    // The student's id is part of the key, so students sharing a device keep separate records: an
    // id whose text is 42 gives "calendar_events_42".
    const Json user = parsedOrNull(preferences.getString("auth_user"));
    if (!user.is_object() || !user.contains("id") || user.at("id").is_null())
        return {};
    const QString id = jsonTextForm(user.at("id"));
    return id.isEmpty() ? QString() : QStringLiteral("calendar_events_") + id;
}

bool writePrivateFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file that replaces the target on commit(), so a failed write
    // leaves an earlier file of that name intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
} // namespace

QCoro::Task<QList<ContentModel>> CalendarExport::withJoiningAddresses(QList<ContentModel> classes)
{
    // A store of its own: the caller's list keeps its state while these are asked for.
    ContentState store;
    for (ContentModel &content : classes) {
        bool ok = false;
        const qint64 id = content.id.value_or(QString()).toLongLong(&ok);
        // A class that already has a data object needs no request, and one whose id is absent or
        // not a number cannot be asked for; both stay in the list unchanged.
        if (content.data.is_object() || !ok)
            continue;
        if (const std::optional<ContentModel> full = co_await store.getContentByID(id))
            content.data = full->data;
    }
    co_return classes;
}

QString CalendarExport::fileNameFor(const ContentModel &content)
{
    // An id such as "a/b" would add a folder to the path, so it becomes live-class-event.ics,
    // while "17" gives live-class-17.ics.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    const QString id = content.id.value_or(QString());
    return QStringLiteral("live-class-%1.ics").arg(plain.match(id).hasMatch() ? id : QStringLiteral("event"));
}

bool CalendarExport::publish(const QList<ContentModel> &classes, const QString &fileName)
{
    PreferenceStore *preferences = PreferenceStore::instanceIfReady();
    const QString key = preferences ? writtenKey(*preferences) : QString();
    // Without a key the events are still built, from an empty record that is not stored
    // afterwards.
    Json written = key.isEmpty() ? Json::object() : parsedOrNull(preferences->getString(key));
    const QString host = QUrl(AppConfig::current().apiBaseUrl).host();
    const QList<CalendarEvent> events = ICalendar::liveClassEvents(classes, host, written);
    if (events.isEmpty()) {
        CustomToast::ShowMessage(
            QCoreApplication::translate("CalendarExport", "No class times to add to the calendar"));
        return false;
    }
    clearFilesAtSignOut();
    const QString folder = AddressPolicy::ownFilesFolder();
    const QString path = QDir(folder).filePath(fileName);
    if (!SessionFiles::makePrivateFolder(folder) || !writePrivateFile(path, ICalendar::write(events, Clock::now()))
        || !UrlLauncher::open(QUrl::fromLocalFile(path).toString())) {
        qCDebug(lcLms) << "CalendarExport: the calendar file could not be written or opened";
        CustomToast::ShowMessage(QCoreApplication::translate("CalendarExport", "Could not open the calendar file"));
        return false;
    }
    if (!key.isEmpty())
        preferences->setString(key, QString::fromStdString(written.dump()));
    CustomToast::ShowMessage(QCoreApplication::translate("CalendarExport", "Calendar file opened"));
    return true;
}
