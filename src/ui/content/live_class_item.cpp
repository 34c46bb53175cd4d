/*
 * Shows a live class's time window and joins the class on tap. performAction fetches the content,
 * lays its extraProperties over its data and lets openInSDK choose the way: launchZoom opens the
 * address outside the app, while joinLiveClass_SDK builds the options with meetingOptions, hands
 * them to the bridge and then sends the attendance. The spinner flag is also the lock against a
 * second tap, so performAction has to clear it on each way out.
 */
#include "content/live_class_item.h"
#include "components/toaster.h"
#include "components/url_launcher.h"
#include "content/calendar_export.h"
#include "models/content_model.h"
#include "platform/meeting_bridge.h"
#include "store/auth.module.h"
#include "store/content.module.h"
#include "utils/Logger.h"
#include "utils/app_config.h"
#include "utils/clock.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"
#include "utils/log_redaction.h"
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {
// Tells a missing member from a wrong one: a missing key gives `absent`, while a value that is not
// a string, null included, gives nothing and makes the callers give up the join. A meetingId of
// 123 without quotes therefore yields nothing, not "123".
std::optional<QString> textMember(const Json &map, const char *key, const QString &absent)
{
    if (!map.contains(key))
        return absent;
    const Json &value = map.at(key);
    if (!value.is_string())
        return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

QString flag(const Json &map, const char *key)
{
    // The comparison is case-sensitive: a member whose text form is "True" gives "false", as does
    // a missing one.
    return map.contains(key) && jsonTextForm(map.at(key)) == QLatin1String("true") ? "true" : "false";
}

QString localTime(const DateTime &value)
{
    // The English locale keeps the month names and AM/PM the same in each system language. A
    // written 14:30 shows as 08:00PM where local time is five and a half hours ahead of UTC.
    return QLocale(QLocale::English)
        .toString(LiveClassItem::windowTime(value).toLocalTime(), QStringLiteral("dd-MMM-yy hh:mmAP"));
}
} // namespace

LiveClassItem::LiveClassItem(QObject *parent)
    : ContentRowItem(parent), m_auth(new AuthState(this)), m_store(new ContentState(this))
{
    // joinLiveClass_SDK reads the user from this store and gives up without one, so the check
    // starts with the row.
    m_auth->checkIsAuthenticated();
}

void LiveClassItem::readContent()
{
    m_timeText = formatTime(m_content);
}

std::optional<QString> LiveClassItem::formatTime(const ContentModel &content)
{
    if (!content.availableFrom || !content.availableTo)
        return std::nullopt;
    return localTime(*content.availableFrom) + " - " + localTime(*content.availableTo);
}

QDateTime LiveClassItem::windowTime(const DateTime &value)
{
    // Drops whatever zone the value carries: 10:00 marked +05:30 becomes 10:00 UTC, not 04:30 UTC.
    // The reminders use this too, so a row and its notification agree on the start.
    return QDateTime(value.value.date(), value.value.time(), Qt::UTC);
}

QHash<QString, QString> LiveClassItem::getRegistrantCredentials(const QString &url)
{
    QHash<QString, QString> credentials;
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid())
        return credentials;
    // A name that occurs twice keeps its last value, as insert replaces the earlier one.
    for (const auto &[name, value] : QUrlQuery(parsed).queryItems(QUrl::FullyDecoded))
        credentials.insert(name, value);
    return credentials;
}

std::optional<ZoomMeetingOptions> LiveClassItem::meetingOptions(const Json &settings, const Json &user)
{
    const std::optional<QString> meetingId = textMember(settings, "meetingId", "");
    std::optional<QString> password = textMember(settings, "password", "");
    // A missing meeting id or password has become "" and passes; only a wrong type, or a user that
    // is not an object, stops here.
    if (!meetingId || !password || !user.is_object())
        return std::nullopt;
    const auto userText = [&](const char *key) {
        return user.contains(key) && !user.at(key).is_null() ? jsonTextForm(user.at(key)) : QString();
    };
    ZoomMeetingOptions options;
    options.userId = userText("id");
    options.displayName = userText("firstName") + ' ' + userText("lastName");
    options.waterMark = userText("email");
    options.meetingId = *meetingId;
    const QString joiningUrl = settings.contains("joining_Url") ? jsonTextForm(settings.at("joining_Url")) : QString();
    // For a registrant the credentials in the address win over the settings: with the password "a"
    // and an address ending in ?pwd=b&tk=c, the password becomes "b" and the webinar token "c".
    // Without pwd the settings' password stays. The flag is lowercased first, so "True" counts
    // here.
    if (settings.contains("registrantAllow") && jsonTextForm(settings.at("registrantAllow")).toLower() == "true"
        && !joiningUrl.isEmpty()) {
        const QHash<QString, QString> credentials = getRegistrantCredentials(joiningUrl);
        password = credentials.value("pwd", *password);
        if (credentials.contains("tk"))
            options.webinarToken = credentials.value("tk");
    }
    options.meetingPassword = *password;
    options.showMeetingID = flag(settings, "ShowMeetingID");
    options.showMeetingPassword = flag(settings, "ShowMeetingPassword");
    options.showParticipantsButton = flag(settings, "ShowParticipantsButton");
    options.showInviteUrl = flag(settings, "ShowInviteUrl");
    return options;
}

void LiveClassItem::tap()
{
    // performAction sets the flag before its first await, so a second tap is turned away even
    // while the first has only begun.
    if (!isLoading())
        performAction();
}

QCoro::Task<void> LiveClassItem::performAction()
{
    setLoading(true);
    try {
        const qint64 id = contentId();
        const std::optional<ContentModel> content = co_await guarded(this, [&] { return m_store->getContentByID(id); });
        if (!content || !content->data.is_object()) {
            CustomToast::ShowMessage(tr("Content access not allowed"));
            setLoading(false);
            co_return;
        }
        Json settings = content->data;
        // extraProperties may be an object or a string holding JSON; both end up parsed, and null
        // means no extras.
        const Json extra = content->extraProperties.is_null()
            ? Json::object()
            : parseJson(content->extraProperties.is_string() ? content->extraProperties.get<std::string>()
                                                             : content->extraProperties.dump());
        if (!extra.is_object())
            throw std::runtime_error("extraProperties is not an object");
        // An extra replaces a member of the same name, but only in `settings`, which is a copy.
        // openInSDK is read from the untouched `data` below, so an extra cannot change the way of
        // joining.
        for (const auto &[key, value] : extra.items())
            settings[key] = value;
        const Json &data = content->data;
        if (data.contains("openInSDK") && jsonTextForm(data.at("openInSDK")) == QLatin1String("true")) {
            // The join is not awaited, so the spinner's hold below may start while it still runs.
            // It takes its arguments by value because this coroutine's own may be gone by then.
            if (DevicePlatform::isMobile())
                joinLiveClass_SDK(settings, *content);
            else
                CustomToast::ShowMessage(tr("Live Class Not Supported"));
        } else {
            // Awaited so that a failed launch, which launchZoom throws, reaches the catch below.
            co_await launchZoom(settings);
        }
    } catch (const std::exception &e) {
        Logger::Log("LiveClassItem.performAction", QString::fromUtf8(e.what()));
        setLoading(false);
        co_return;
    }
    // The spinner stays 1200 ms longer, and taps stay blocked with it. With the row as its
    // context, the timer does not fire once the row is gone.
    QTimer::singleShot(kHoldSpinnerMs, this, [this] { setLoading(false); });
}

QCoro::Task<void> LiveClassItem::exportToCalendar()
{
    const QList<ContentModel> listed(1, m_content);
    const QList<ContentModel> classes =
        co_await guarded(this, [&] { return CalendarExport::withJoiningAddresses(listed); });
    CalendarExport::publish(classes, CalendarExport::fileNameFor(m_content));
}

QCoro::Task<void> LiveClassItem::launchZoom(Json settings)
{
    const QString url = settings.contains("joining_Url") ? jsonTextForm(settings.at("joining_Url")) : QString();
    // Without an address the tap ends quietly: nothing is thrown, and the spinner goes after the
    // usual hold.
    if (url.isEmpty())
        co_return;
    // The address stays out of the message: it may carry the meeting's credentials.
    if (!UrlLauncher::open(url))
        throw std::runtime_error("Could not launch the joining address");
}

QCoro::Task<void> LiveClassItem::joinLiveClass_SDK(Json settings, ContentModel content)
{
    const AppConfig &config = AppConfig::current();
    ZoomOptions options;
    options.domain = config.meetingDomain;
    // A token in the settings takes the place of the configured one; one that is not a string ends
    // the join.
    if (const auto token = textMember(settings, "token", config.meetingToken))
        options.jwtToken = *token;
    else
        co_return;
    const std::optional<UserModel> &user = m_auth->user();
    const std::optional<ZoomMeetingOptions> meeting =
        user && settings.is_object() ? meetingOptions(settings, user->toJson()) : std::nullopt;
    if (!meeting)
        co_return;
    // On iOS the bridge follows the meeting until it ends or this row goes away with its screen.
    QPointer<ZoomMeetingSdk> bridge = new ZoomMeetingSdk(this);
    try {
        if (DevicePlatform::isAndroid()) {
            bridge->joinMeetingForAndroid(options, *meeting);
            bridge->deleteLater();
        } else if (DevicePlatform::isIOS()) {
            // The attendance below is sent only once this await has ended without an exception.
            // The bridge is not deleted here and stays a child of the row.
            co_await guarded(this, [&] { return bridge->joinMeetingForIOS(options, *meeting); });
        } else {
            // Leaves before the attendance step, since no meeting was joined.
            bridge->deleteLater();
            co_return;
        }
    } catch (const std::exception &e) {
        Logger::Log("LiveClassItem.joinLiveClass_SDK", QString::fromUtf8(e.what()));
        // The bridge may have been destroyed during the await; the QPointer is then null.
        if (bridge)
            bridge->deleteLater();
        co_return;
    }
    // The attendance is the student's record: it is sent to its end even if the row goes.
    co_await detached([&] { return markLiveClassAttendance(content.id.value_or(QString()), meeting->userId); });
}

QCoro::Task<bool> LiveClassItem::markLiveClassAttendance(QString contentId, QString userId)
{
    const Json records = Json::array({liveClassAttendanceRecord(contentId, userId, Clock::now())});
    const std::optional<Json> reply = co_await m_store->markLiveClassAttendance(records);
    Logger::Log("Attendence: ", reply ? LogRedaction::reply(*reply) : Json(nullptr));
    // True means that a reply came; what it says is only logged, in redacted form.
    co_return reply.has_value();
}
