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
class SavedMaterials;

// The eight shared stores of the run. ProductVariantState and SettingsState are built with the
// registry; the others on first look-up. None is ever rebuilt or disposed before the end.
// SavedMaterials (the signed-in student's saved files) follows the auth store's student.
class StoreRegistry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *auth READ authObject CONSTANT)
    Q_PROPERTY(QObject *settings READ settingsObject CONSTANT)
    Q_PROPERTY(QObject *savedMaterials READ savedMaterialsObject CONSTANT)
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
    SavedMaterials *savedMaterials();

    // Whether a lazily built store exists yet (tests).
    bool isConstructed(const char *className) const;

private:
    StoreRegistry();
    QObject *authObject();
    QObject *settingsObject();
    QObject *savedMaterialsObject();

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
    std::unique_ptr<SavedMaterials> m_savedMaterials;
};
