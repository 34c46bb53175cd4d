#include "auth/post_sign_in.h"
#include "router/navigator.h"
#include "services/user.service.h"

QCoro::Task<void> openPendingFormOrCourses(QPointer<QObject> screen)
{
    std::optional<Json> forms;
    try {
        forms = co_await UserService::getForm();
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
