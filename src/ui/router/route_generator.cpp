/*
 * Turns a route name and an optional argument into the page to build and its initial properties.
 * One table holds what differs between routes, and onGenerateRoute() searches it from the top,
 * shaping the argument as the matching entry's Takes value says. A new page therefore needs a name
 * and a table row, with no branch of its own.
 */
#include "router/route_generator.h"

namespace {
// How a page receives the route's argument.
enum class Takes {
    // An argument passed to such a route is ignored.
    Nothing,
    Argument,   // as its "argument" property
    Properties, // a map of its initial properties
};

// One row of the table. Two rows may share a screen and a QML file and differ in mode alone, as
// the two ForgetPassword rows do.
struct RouteEntry
{
    QLatin1String name;
    const char *screen;
    const char *qmlFile;
    Takes takes;
    // A page shown in another of its modes: this bool property is set.
    const char *mode = nullptr;
};

// The route table, in the order names are compared.
const RouteEntry kRoutes[] = {
    {Route::Splash, "Splash", "auth/Splash.qml", Takes::Nothing},
    {Route::Onboarding, "Onboarding", "auth/Onboarding.qml", Takes::Nothing},
    {Route::Login, "Login", "auth/Login.qml", Takes::Nothing},
    {Route::Register, "Register", "auth/Register.qml", Takes::Nothing},
    {Route::SignInWithEmail, "SignInWithEmail", "auth/SignInWithEmail.qml", Takes::Nothing},
    {Route::Home, "Home", "courses/Home.qml", Takes::Nothing},
    {Route::MyCourses, "MyCourses", "courses/MyCourses.qml", Takes::Nothing},
    {Route::Course, "CourseDetail", "course_detail/CourseDetail.qml", Takes::Argument},
    {Route::DevicesList, "DevicesList", "devices/DevicesList.qml", Takes::Argument},
    {Route::EditProfile, "EditProfilePage", "profile/EditProfilePage.qml", Takes::Nothing},
    {Route::DynamicForm, "DynamicForm", "forms/DynamicForm.qml", Takes::Argument},
    {Route::ForgetPassword, "ForgetPassword", "auth/ForgetPassword.qml", Takes::Nothing},
    {Route::UserVerification, "ForgetPassword", "auth/ForgetPassword.qml", Takes::Nothing, "isUserVerification"},
    {Route::PrivacyPolicy, "PrivacyPolicy", "profile/PrivacyPolicy.qml", Takes::Nothing},
    {Route::Setting, "Setting", "profile/Setting.qml", Takes::Nothing},
    {Route::SupportTicket, "SupportTicket", "support/SupportTicket.qml", Takes::Nothing},
    {Route::SupportTicketDetail, "SupportTicketDetail", "support/SupportTicketDetail.qml", Takes::Argument},
    {Route::CreateSupportTicket, "CreateSupportTicket", "support/CreateSupportTicket.qml", Takes::Nothing},
    {Route::Exam, "ExamContentView", "content/ExamContentView.qml", Takes::Properties},
    {Route::StudyMaterial, "StudyMaterialContentView", "content/StudyMaterialContentView.qml", Takes::Properties},
    {Route::WebviewVideoPlayer, "WebviewVideoPlayerPage", "content/WebviewVideoPlayerPage.qml", Takes::Properties},
    {Route::InAppVideoPlayer, "InAppVideoPlayer", "content/InAppVideoPlayer.qml", Takes::Properties},
    {Route::Downloads, "Downloads", "profile/Downloads.qml", Takes::Nothing},
};
} // namespace

QUrl RouteGenerator::pageUrl(const char *qmlFile)
{
    // The table's paths are relative to the QML module's resource root, so "auth/Login.qml" is
    // appended to this prefix as it stands.
    return QUrl(QLatin1String("qrc:/qt/qml/Quillbrook/") + QLatin1String(qmlFile));
}

PageRoute RouteGenerator::onGenerateRoute(const QString &name, const QVariant &argument)
{
    for (const RouteEntry &route : kRoutes) {
        // The comparison is case-sensitive: "/Login" doesn't match "/login" and ends at the error
        // page.
        if (name != route.name)
            continue;
        PageRoute result{route.name, route.screen, pageUrl(route.qmlFile), {}};
        // The property is set even when no argument was given; the page then receives an invalid
        // variant.
        if (route.takes == Takes::Argument)
            result.properties.insert("argument", argument);
        // Replaces the whole property map. An argument that can't be converted to a map leaves it
        // empty.
        if (route.takes == Takes::Properties)
            result.properties = argument.toMap();
        // Must follow the assignment above, which would discard the flag. For "/userverification"
        // the result is {isUserVerification: true}.
        if (route.mode)
            result.properties.insert(route.mode, true);
        return result;
    }
    // The empty route name lets a caller tell an unknown route from a known one.
    return PageRoute{{}, "errorPage", pageUrl("router/ErrorPage.qml"), {}};
}
