#pragma once
#include "utils/json.h"
#include <QMap>
#include <QString>

// What the debug output may show of requests and replies. Headers and reply members are shown
// only when they are known to be harmless; everything else keeps its name and loses its value.
namespace LogRedaction {

inline constexpr const char *kMask = "********";

// Header values masked but for a few that carry no secret (Content-Type, Platform, Referer,
// PackageName, Version, BuildNumber, User-Agent).
QMap<QString, QString> headers(const QMap<QString, QString> &headers);

// A reply with every text and number masked but those of harmless members (ids, types, statuses,
// titles, dates, durations, error codes and messages); addresses keep their path only; members
// that name personal data or secrets are masked whatever they hold. Booleans and nulls stay;
// texts that hold JSON are masked inside.
Json reply(const Json &value);

// An address without user-info, fragment and query values ("/user/login?Email=********").
QString url(const QString &address);

// Free text with every address in it shortened as url() does and every e-mail address masked.
QString text(const QString &line);

} // namespace LogRedaction
