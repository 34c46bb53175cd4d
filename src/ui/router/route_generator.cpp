#include "router/route_generator.h"

namespace {
struct RouteEntry
{
    const char *name;
    const char *screen;
    const char *qmlFile; // nullptr: the screen's own issue has not landed, show a placeholder
    bool takesArgument;
};

// The route table, in the order names are compared.
const RouteEntry kRoutes[] = {
    {"/splash", "Splash", "auth/Splash.qml", false},
    {"/onboarding", "Onboarding", nullptr, false},
    {"/login", "Login", nullptr, false},
    {"/register", "Register", nullptr, false},
    {"/signinwithemail", "SignInWithEmail", "auth/SignInWithEmail.qml", false},
    {"/home", "Home", nullptr, false},
    {"/mycourses", "MyCourses", "courses/MyCourses.qml", false},
    {"/course", "CourseDetail", "course_detail/CourseDetail.qml", true},
    {"/deviceslist", "DevicesList", "devices/DevicesList.qml", true},
    {"/editprofile", "EditProfilePage", "profile/EditProfilePage.qml", false},
    {"/dynamicform", "DynamicForm", nullptr, true},
    {"/forgetpassword", "ForgetPassword", "auth/ForgetPassword.qml", false},
};
} // namespace

QUrl RouteGenerator::pageUrl(const QString &qmlFile)
{
    return QUrl("qrc:/qt/qml/Quillbrook/" + qmlFile);
}

PageRoute RouteGenerator::onGenerateRoute(const QString &name, const QVariant &argument)
{
    for (const RouteEntry &route : kRoutes) {
        if (name != QLatin1String(route.name))
            continue;
        PageRoute result{route.screen, {}, {}};
        if (route.qmlFile) {
            result.page = pageUrl(route.qmlFile);
        } else {
            result.page = pageUrl("router/PlaceholderPage.qml");
            result.properties.insert("screenName", route.screen);
        }
        if (route.takesArgument)
            result.properties.insert("argument", argument);
        return result;
    }
    return PageRoute{"errorPage", pageUrl("router/ErrorPage.qml"), {}};
}
