#include "store/auth.module.h"
#include "platform/preference_store.h"
#include <QPointer>

QCoro::Task<void> AuthState::logout()
{
    QPointer<AuthState> self = this;
    PreferenceStore *preferences = co_await PreferenceStore::getInstance();
    const std::optional<QString> deviceToken = preferences->getString("device_token");
    preferences->clear();
    if (deviceToken)
        preferences->setString("device_token", *deviceToken);
    if (!self)
        co_return;
    setStatus("Failed");
    notifyListeners();
}
