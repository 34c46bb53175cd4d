#include "router/route_generator.h"

namespace {
struct RouteEntry
{
    const char *name;
    const char *screen;
    const char *qmlFile;
    bool takesArgument;
};

// The route table, in the order names are compared.
const RouteEntry kRoutes[] = {
    {"/splash", "Splash", "auth/Splash.qml", false},
    {"/onboarding", "Onboarding", "auth/Onboarding.qml", false},
    {"/login", "Login", "auth/Login.qml", false},
    {"/register", "Register", "auth/Register.qml", false},
    {"/signinwithemail", "SignInWithEmail", "auth/SignInWithEmail.qml", false},
    {"/home", "Home", "courses/Home.qml", false},
    {"/mycourses", "MyCourses", "courses/MyCourses.qml", false},
    {"/course", "CourseDetail", "course_detail/CourseDetail.qml", true},
    {"/deviceslist", "DevicesList", "devices/DevicesList.qml", true},
    {"/editprofile", "EditProfilePage", "profile/EditProfilePage.qml", false},
    {"/dynamicform", "DynamicForm", "forms/DynamicForm.qml", true},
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
        PageRoute result{route.screen, pageUrl(route.qmlFile), {}};
        if (route.takesArgument)
            result.properties.insert("argument", argument);
        return result;
    }
    return PageRoute{"errorPage", pageUrl("router/ErrorPage.qml"), {}};
}
