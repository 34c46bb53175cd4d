/*
 * Puts the question to AddressPolicy and adds a debug log line when the answer is no.
 */
#include "components/address_rules.h"
#include "utils/Logger.h"
#include "utils/address_policy.h"

bool AddressRules::mayLoadInWebView(const QUrl &url) const
{
    if (AddressPolicy::mayLoadInWebView(url))
        return true;
    qCDebug(lcLms) << "Web view: an address that may not be loaded was refused";
    return false;
}
