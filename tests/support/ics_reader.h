#pragma once
#include "utils/json.h"
#include <QProcess>
#include <QString>
#include <optional>

// A calendar file as the icalendar package reads it (tests/support/read_ics.py): nothing, with
// the reader's message in `error`, when it refuses the file.
inline std::optional<Json> readCalendarFile(const QString &path, QString *error)
{
    QProcess reader;
    reader.start("/usr/bin/python3", {LMS_ICS_READER, path});
    if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        *error = QString::fromUtf8(reader.readAllStandardError()) + reader.errorString();
        return std::nullopt;
    }
    return parseJson(reader.readAllStandardOutput().toStdString());
}
