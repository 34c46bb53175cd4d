#include "auth/post_sign_in.h"
#include "platform/preference_store.h"
#include "router/navigator.h"
#include "services/user.service.h"
#include "store/product_Variants.module.h"
#include "store/store_registry.h"

namespace {
QCoro::Task<void> readCachedCourses()
{
    try {
        PreferenceStore *preferences = co_await PreferenceStore::getInstance();
        if (preferences->containsKey(ProductVariantState::kCacheKey))
            co_await StoreRegistry::instance().productVariantState()->getFromLocalStorageIfAvailable();
    } catch (...) {
        // Unreadable: My Courses reads it again as it loads.
    }
}
} // namespace

QCoro::Task<void> openPendingFormOrCourses(QPointer<QObject> screen)
{
    std::optional<Json> forms;
    try {
        auto asking = UserService::getForm();
        // While the backend answers: the cached course list is read, then My Courses is built
        // with it, so that it shows at once after.
        co_await readCachedCourses();
        if (!screen)
            co_return;
        Navigator::instance()->prepare(Route::MyCourses);
        forms = co_await std::move(asking);
    } catch (...) {
        forms.reset();
    }
    if (!screen)
        co_return;
    if (forms && forms->is_array() && !forms->empty())
        Navigator::instance()->pushNamed(Route::DynamicForm, toQ(forms->at(0).dump()));
    else
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
}
