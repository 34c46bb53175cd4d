/*
 * Reads the theme settings from the preference store into public fields and notifies listeners for
 * each value found. The store is fetched once, on first use, and this object may be destroyed
 * during a wait, so a QPointer is checked before members are used again.
 */
#include "store/settings.module.h"
#include "platform/preference_store.h"
#include <QPointer>

QCoro::Task<void> SettingsState::initializeLocalStorage()
{
    QPointer<SettingsState> self = this;
    PreferenceStore *store = co_await PreferenceStore::getInstance();
    if (self)
        preferences = store;
}

QCoro::Task<std::optional<bool>> SettingsState::checkTheme()
{
    QPointer<SettingsState> self = this;
    if (!preferences)
        co_await initializeLocalStorage();
    if (!self)
        co_return std::nullopt;
    // A key that is not stored leaves its field as it was.
    if (auto v = preferences->getString("primaryColor")) {
        primaryColor = *v;
        notifyListeners();
    }
    if (auto v = preferences->getString("secondaryColor")) {
        secondaryColor = *v;
        notifyListeners();
    }
    if (auto v = preferences->getBool("is_dark_theme")) {
        isDarkTheme = *v;
        notifyListeners();
    }
    co_return isDarkTheme;
}

QCoro::Task<bool> SettingsState::switchToDarkTheme(bool value)
{
    QPointer<SettingsState> self = this;
    if (!preferences)
        co_await initializeLocalStorage();
    if (!self)
        co_return value;
    // The choice is written first, because checkTheme() reads it back from the store and notifies
    // the listeners.
    co_await preferences->setBool("is_dark_theme", value);
    if (self)
        checkTheme();
    co_return value;
}

QCoro::Task<void> SettingsState::load()
{
    QPointer<SettingsState> self = this;
    if (!preferences)
        co_await initializeLocalStorage();
    if (self)
        checkTheme();
}
