#pragma once
#include <QLatin1String>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

// The route names: every page is pushed by one of these, and they are written nowhere else.
namespace Route {
inline constexpr QLatin1String Splash("/splash");
inline constexpr QLatin1String Onboarding("/onboarding");
inline constexpr QLatin1String Login("/login");
inline constexpr QLatin1String Register("/register");
inline constexpr QLatin1String SignInWithEmail("/signinwithemail");
inline constexpr QLatin1String Home("/home");
inline constexpr QLatin1String MyCourses("/mycourses");
// The argument: the course record.
inline constexpr QLatin1String Course("/course");
// The argument: the user name whose devices are listed.
inline constexpr QLatin1String DevicesList("/deviceslist");
inline constexpr QLatin1String EditProfile("/editprofile");
// The argument: the form object to fill, unchanged.
inline constexpr QLatin1String DynamicForm("/dynamicform");
// Password recovery.
inline constexpr QLatin1String ForgetPassword("/forgetpassword");
// The same page verifying a new account's address.
inline constexpr QLatin1String UserVerification("/userverification");
inline constexpr QLatin1String PrivacyPolicy("/privacypolicy");
inline constexpr QLatin1String Setting("/setting");
inline constexpr QLatin1String SupportTicket("/supportticket");
// The argument: the ticket record.
inline constexpr QLatin1String SupportTicketDetail("/supportticketdetail");
inline constexpr QLatin1String CreateSupportTicket("/createsupportticket");
// The argument of the four content pages is a map of the page's properties.
// Exam: "redirectUrl", "title".
inline constexpr QLatin1String Exam("/exam");
// Study material: "sourceUrl", "allowDownload", "type", "title".
inline constexpr QLatin1String StudyMaterial("/studymaterial");
// A video in a web view: "viewUrl", "title".
inline constexpr QLatin1String WebviewVideoPlayer("/webviewvideoplayer");
// A stream in the in-app player: "streamUrl", "watermarkText", "videoData".
inline constexpr QLatin1String InAppVideoPlayer("/inappvideoplayer");
// The materials saved for offline reading.
inline constexpr QLatin1String Downloads("/downloads");
} // namespace Route

// A page to show: the QML file and the properties it is constructed with.
struct PageRoute
{
    QString route;  // the route name, "" for an unknown route
    QString screen; // the screen's name, "errorPage" for an unknown route
    QUrl page;
    QVariantMap properties;
};

class RouteGenerator
{
public:
    // Names are compared exactly, in table order; an unknown name yields the error page.
    static PageRoute onGenerateRoute(const QString &name, const QVariant &argument = {});

private:
    static QUrl pageUrl(const char *qmlFile);
};
