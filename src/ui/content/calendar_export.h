#pragma once
#include "models/content_model.h"
#include <QCoroTask>
#include <QList>
#include <QString>

// "Add to calendar" and "Export to calendar": live classes written as a calendar file into the
// app's own files folder (0700, the file 0600) and handed to the desktop through the URL
// launcher; a toast says how it went. What was written per event (times and sequence) is kept in
// the signed-in student's preferences, which sign-out clears, so a class moved by the backend
// gets the next sequence and a calendar that imports the file again updates the event.
namespace CalendarExport {

// The classes with their content (the joining address) asked for where the list did not carry
// it; a class whose content cannot be had stays as it is. Await it guarded by its caller.
QCoro::Task<QList<ContentModel>> withJoiningAddresses(QList<ContentModel> classes);

// Writes the live classes among `classes` into `fileName` and opens it. False (after the toast)
// when there was nothing to write or the file could not be written or opened.
bool publish(const QList<ContentModel> &classes, const QString &fileName);

// The file of one class's "Add to calendar": its id where that is a plain name.
QString fileNameFor(const ContentModel &content);

} // namespace CalendarExport
