#include "utils/Logger.h"

#ifdef LMS_RELEASE_BUILD
Q_LOGGING_CATEGORY(lcLms, "quillbrook", QtInfoMsg)
#else
Q_LOGGING_CATEGORY(lcLms, "quillbrook", QtDebugMsg)
#endif

void Logger::Log(const QString &label, const QString &value)
{
    qCDebug(lcLms).noquote() << label;
    qCDebug(lcLms).noquote() << value;
}

void Logger::Log(const QString &label, const Json &value)
{
    if (lcLms().isDebugEnabled())
        Log(label, toQ(value.dump()));
}
