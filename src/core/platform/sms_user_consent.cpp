/*
 * Keeps the one installed consent object in a QPointer, which turns null by itself when that
 * object is destroyed, so instance() does not return a dangling pointer.
 */
#include "platform/sms_user_consent.h"
#include <QPointer>
#include <QRegularExpression>

namespace {
QPointer<SmsUserConsent> &installed()
{
    static QPointer<SmsUserConsent> consent;
    return consent;
}
} // namespace

SmsUserConsent *SmsUserConsent::instance()
{
    return installed();
}

void SmsUserConsent::install(SmsUserConsent *consent)
{
    installed() = consent;
}

std::optional<QString> SmsUserConsent::extractCode(const QString &message)
{
    static const QRegularExpression digits(QStringLiteral("\\d{4,7}"));
    const QRegularExpressionMatch match = digits.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    // A longer run is cut, not refused: "123456789" gives "1234567".
    return match.captured(0);
}
