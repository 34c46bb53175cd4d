#include "utils/Logger.h"
#include "utils/log_redaction.h"

#ifdef LMS_RELEASE_BUILD
Q_LOGGING_CATEGORY(lcLms, "quillbrook", QtInfoMsg)
#else
Q_LOGGING_CATEGORY(lcLms, "quillbrook", QtDebugMsg)
#endif

void Logger::Log(const QString &label, const QString &value)
{
    if (!lcLms().isDebugEnabled())
        return;
    // Failure texts and replies can quote addresses (with their query) and e-mail addresses.
    qCDebug(lcLms).noquote() << label;
    qCDebug(lcLms).noquote() << LogRedaction::text(value);
}

void Logger::Log(const QString &label, const Json &value)
{
    if (lcLms().isDebugEnabled())
        Log(label, toQ(value.dump()));
}
