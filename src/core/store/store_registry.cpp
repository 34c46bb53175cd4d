/*
 * Holds the app's single set of stores and hands out plain pointers to them, which the registry
 * keeps owning. Two stores are built with the registry and the others at their first request. The
 * saved materials are also tied to the sign-in state, so that they follow the current student.
 */
#include "store/store_registry.h"
#include "net/api.h"
#include "store/auth.module.h"
#include "store/content.module.h"
#include "store/device.module.h"
#include "store/product_Variants.module.h"
#include "store/saved_materials.h"
#include "store/settings.module.h"
#include "store/support_ticket.module.h"
#include "store/system_parameters.module.h"
#include "store/user.module.h"
#include <cstring>

namespace {
std::unique_ptr<StoreRegistry> g_registry;
}

StoreRegistry &StoreRegistry::instance()
{
    if (!g_registry)
        return create();
    return *g_registry;
}

StoreRegistry &StoreRegistry::create()
{
    // The new registry is built before an older one is destroyed with its stores, so pointers
    // taken from the old one must not be kept. The callback below looks the registry up when it
    // runs, and so reaches the current one.
    g_registry.reset(new StoreRegistry);
    // The API client announces the end of a session; signing out is the auth store's job.
    APIHelper::onSessionEnded([] { StoreRegistry::instance().authState()->logout(); });
    return *g_registry;
}

StoreRegistry::StoreRegistry()
    : m_productVariants(std::make_unique<ProductVariantState>()), m_settings(std::make_unique<SettingsState>())
{}

AuthState *StoreRegistry::authState()
{
    return lazy(m_auth);
}
ContentState *StoreRegistry::contentState()
{
    return lazy(m_content);
}
ProductVariantState *StoreRegistry::productVariantState()
{
    return m_productVariants.get();
}
UserState *StoreRegistry::userState()
{
    return lazy(m_user);
}
DeviceState *StoreRegistry::deviceState()
{
    return lazy(m_device);
}
SettingsState *StoreRegistry::settingsState()
{
    return m_settings.get();
}
SystemParameterState *StoreRegistry::systemParameterState()
{
    return lazy(m_systemParameters);
}
SupportTicketState *StoreRegistry::supportTicketState()
{
    return lazy(m_supportTickets);
}
SavedMaterials *StoreRegistry::savedMaterials()
{
    if (m_savedMaterials)
        return m_savedMaterials.get();
    m_savedMaterials = std::make_unique<SavedMaterials>();
    SavedMaterials *saved = m_savedMaterials.get();
    AuthState *auth = authState();
    // Other states, such as Authenticating, leave the student as is, so downloads are not stopped
    // by a passing change.
    auto follow = [saved, auth] {
        if (auth->status() == Status::Authenticated && auth->user() && auth->user()->id)
            saved->setStudent(*auth->user()->id);
        else if (auth->status() == Status::Failed)
            saved->setStudent(QString());
    };
    // With `saved` as the context, the connection ends when that store is destroyed.
    QObject::connect(auth, &AuthState::changed, saved, follow);
    // The user may already be signed in, in which case no change would come to set the student.
    follow();
    return saved;
}
QObject *StoreRegistry::authObject()
{
    return authState();
}
QObject *StoreRegistry::settingsObject()
{
    return settingsState();
}
QObject *StoreRegistry::savedMaterialsObject()
{
    return savedMaterials();
}

bool StoreRegistry::isConstructed(const char *className) const
{
    // Reads the pointers directly, as the accessors would build the stores being asked about. A
    // store not yet built is null and is passed over; "ProductVariantState" is found from the
    // start.
    const QObject *all[] = {m_auth.get(),   m_content.get(),  m_productVariants.get(),  m_user.get(),
                            m_device.get(), m_settings.get(), m_systemParameters.get(), m_supportTickets.get()};
    for (const QObject *o : all)
        if (o && std::strcmp(o->metaObject()->className(), className) == 0)
            return true;
    return false;
}
