#pragma once
#include "utils/json.h"
#include <QLoggingCategory>
#include <QString>

// Developer-only output; the category is off in release builds.
Q_DECLARE_LOGGING_CATEGORY(lcLms)

class Logger
{
public:
    // The value is written with every address in it shortened to scheme, host and path (query
    // values masked) and every e-mail address masked.
    static void Log(const QString &label, const QString &value);
    static void Log(const QString &label, const Json &value);
};
