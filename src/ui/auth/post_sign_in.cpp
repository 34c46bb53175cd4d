#include "auth/post_sign_in.h"
#include "router/navigator.h"
#include "services/user.service.h"

QCoro::Task<void> openPendingFormOrCourses(QPointer<QObject> screen)
{
    std::optional<Json> forms;
    try {
        auto asking = UserService::getForm();
        // My Courses is built while the backend answers, so that it shows at once after.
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
