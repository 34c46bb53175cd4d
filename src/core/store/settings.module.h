#pragma once
#include "store/base_state.h"
#include <QCoroTask>
#include <optional>

class PreferenceStore;

// The theme choice and the backend's theme colours, read from the preference store.
class SettingsState : public BaseState
{
    Q_OBJECT
public:
    explicit SettingsState(QObject *parent = nullptr) : BaseState(QString(), parent) {}

    std::optional<bool> isDarkTheme;
    PreferenceStore *preferences = nullptr;
    std::optional<QString> primaryColor;
    std::optional<QString> secondaryColor;

    QCoro::Task<void> initializeLocalStorage();
    QCoro::Task<std::optional<bool>> checkTheme();
    QCoro::Task<bool> switchToDarkTheme(bool value);
    QCoro::Task<void> load();
};
