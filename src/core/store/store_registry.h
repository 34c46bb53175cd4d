#pragma once
#include <QObject>
#include <functional>
#include <memory>

class AuthState;
class ContentState;
class ProductVariantState;
class UserState;
class DeviceState;
class SettingsState;
class SystemParameterState;
class SupportTicketState;

// The eight shared stores of the run. ProductVariantState and SettingsState are built with the
// registry; the others on first look-up. None is ever rebuilt or disposed before the end.
class StoreRegistry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *auth READ authObject CONSTANT)
    Q_PROPERTY(QObject *settings READ settingsObject CONSTANT)
public:
    static StoreRegistry &instance();
    // Builds a fresh registry (start-up and tests).
    static StoreRegistry &create();

    AuthState *authState();
    ContentState *contentState();
    ProductVariantState *productVariantState();
    UserState *userState();
    DeviceState *deviceState();
    SettingsState *settingsState();
    SystemParameterState *systemParameterState();
    SupportTicketState *supportTicketState();

    // Whether a lazily built store exists yet (tests).
    bool isConstructed(const char *className) const;

private:
    StoreRegistry();
    QObject *authObject();
    QObject *settingsObject();

    template <typename T> T *lazy(std::unique_ptr<T> &slot)
    {
        if (!slot)
            slot = std::make_unique<T>();
        return slot.get();
    }

    std::unique_ptr<AuthState> m_auth;
    std::unique_ptr<ContentState> m_content;
    std::unique_ptr<ProductVariantState> m_productVariants;
    std::unique_ptr<UserState> m_user;
    std::unique_ptr<DeviceState> m_device;
    std::unique_ptr<SettingsState> m_settings;
    std::unique_ptr<SystemParameterState> m_systemParameters;
    std::unique_ptr<SupportTicketState> m_supportTickets;
};
