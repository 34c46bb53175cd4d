/*
 * Shows a recorded video's length and plays the video on tap. readContent takes the length and
 * upload status from the listed content. performAction works from a fresh fetch: it copies the
 * addresses, playback id and log interval into members, then starts the web player or
 * playPremiumVideo. On iOS the player's position reports reach handleLogs, which adds them to the
 * played ranges and calls logVideo at multiples of the interval. Those members have to be set
 * before playback starts, because each log is built from them at the moment it is sent.
 */
#include "content/recorded_video_item.h"
#include "components/toaster.h"
#include "net/api.h"
#include "platform/player_channel.h"
#include "router/navigator.h"
#include "services/content.service.h"
#include "store/auth.module.h"
#include "store/content.module.h"
#include "store/store_registry.h"
#include "utils/Logger.h"
#include "utils/address_policy.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace {
// A member that holds a JSON object written as text (or the object itself); absent is {}.
// Throws when it is neither.
Json decodedObject(const Json &value)
{
    const Json decoded = value.is_string() ? parseJson(value.get<std::string>())
        : value.is_null()                  ? Json::object()
                                           : value;
    // Text such as "[1]" parses but is not an object. Stopping here lets the callers use find() on
    // the result without checking its type.
    if (!decoded.is_object())
        throw std::runtime_error("not a JSON object");
    return decoded;
}

// A missing or null method counts as not Premium. The comparison is case-sensitive, so "premium"
// goes to the web player.
bool isPremium(const Json &extra)
{
    const auto method = extra.find("Method");
    return method != extra.end() && !method->is_null() && jsonTextForm(*method) == QLatin1String("Premium");
}
} // namespace

RecordedVideoItem::RecordedVideoItem(QObject *parent)
    : ContentRowItem(parent),
      m_auth(StoreRegistry::instance().authState()),
      m_store(StoreRegistry::instance().contentState())
{
    m_auth->checkIsAuthenticated();
}

void RecordedVideoItem::readContent()
{
    // Cleared first, so that a row given new content keeps nothing of the previous one when a
    // member is absent or the text cannot be read. Such a row has no length and stays visible.
    m_duration.reset();
    m_videoStatus.reset();
    try {
        const Json extra = decodedObject(m_content.extraProperties);
        // Only a JSON number counts: a duration written as text, "3725", leaves the length
        // unknown.
        if (const auto d = extra.find("Duration"); d != extra.end() && d->is_number())
            m_duration = d->get<double>();
        if (const auto s = extra.find("Status"); s != extra.end() && s->is_string())
            m_videoStatus = QString::fromStdString(s->get<std::string>());
    } catch (const std::exception &e) {
        Logger::Log("RecordedVideoItem.extraProperties", QString::fromUtf8(e.what()));
    }
}

bool RecordedVideoItem::hidden() const
{
    // An unknown status becomes empty text, which matches neither word, so the row is shown.
    // Lowering the case makes "Processing" hide it as well.
    const QString status = m_videoStatus.value_or(QString()).toLower();
    return status == QLatin1String("processing") || status == QLatin1String("notuploaded");
}

QString RecordedVideoItem::minutesToTime(double seconds)
{
    const auto hours = qint64(std::floor(seconds / 3600));
    // The minutes are what is left after the whole hours, rounded up: 45 seconds gives 0 hours and
    // ceil(0.75) = 1, so "1 min ". Parts that are zero are left out: 3600 gives "1 h " and 0 gives
    // "".
    const auto minutes = qint64(std::ceil((seconds - double(hours) * 3600) / 60));
    QString text;
    if (hours >= 1)
        text += tr("%1 h ").arg(hours);
    if (minutes >= 1)
        text += tr("%1 min ").arg(minutes);
    return text;
}

QString RecordedVideoItem::watermarkText(const AuthState *auth)
{
    const std::optional<UserModel> &user = auth->user();
    const QString null = QStringLiteral("null");
    // A user with id 42 and no e-mail gives "42_null"; with nobody signed in the text is
    // "null_null".
    return (user && user->id ? *user->id : null) + "_" + (user && user->email ? *user->email : null);
}

void RecordedVideoItem::tap()
{
    if (!isLoading())
        performAction();
}

QCoro::Task<void> RecordedVideoItem::performAction()
{
    // Without content the tap ends here, and the addresses and interval of an earlier tap stay as
    // they were.
    const std::optional<ContentModel> content = co_await guarded(this, [this] { return fetchForTap(m_store); });
    if (!content)
        co_return;
    try {
        const Json service = content->externalService;
        const Json serviceData =
            decodedObject(service.is_object() && service.contains("serviceData") ? service.at("serviceData") : Json());
        // Text that is not a number falls back to 5 seconds, while "10" gives 10. A "0" is a
        // number and is kept; handleLogs then sends no log at all.
        bool numeric = false;
        const double frequency = memberText(serviceData, "LogsFrequency").toDouble(&numeric);
        m_logsFrequency = numeric ? frequency : kDefaultLogsFrequency;
        const bool premium = isPremium(decodedObject(content->extraProperties));
        m_viewUrl = memberText(content->data, "viewUrl");
        m_logsUrl = memberText(content->data, "logsURL");
        m_playbackId = memberText(content->data, "playbackId");

        // Off Android a Premium start keeps the spinner a moment while its page comes up.
        m_holdSpinner = premium && !DevicePlatform::isAndroid();
        // playPremiumVideo is not awaited. It goes on after this method has finished, so it takes
        // its own copy of the content and handles its own exceptions, which do not reach the catch
        // below.
        if (premium)
            playPremiumVideo(*content);
        else
            playVideoInWebiewPlayer();
    } catch (const std::exception &e) {
        Logger::Log("RecordedVideoItem.performAction", QString::fromUtf8(e.what()));
        // An exception thrown before the flag was set for this tap would otherwise leave the value
        // of an earlier one, and the spinner would be held after a failure.
        m_holdSpinner = false;
    }
    // The timer is bound to this item, so it does not fire once the item is deleted.
    if (m_holdSpinner)
        QTimer::singleShot(kHoldSpinnerMs, this, [this] { setLoading(false); });
    else
        setLoading(false);
}

void RecordedVideoItem::playVideoInWebiewPlayer()
{
    if (m_viewUrl.isEmpty()) {
        CustomToast::ShowMessage(tr("Mode not found"));
        return;
    }
    Navigator::instance()->pushNamed(
        Route::WebviewVideoPlayer, QVariantMap{{"viewUrl", m_viewUrl}, {"title", m_content.title.value_or(QString())}});
}

QCoro::Task<void> RecordedVideoItem::playPremiumVideo(ContentModel content)
{
    // The item can be deleted while the request or the player launch is awaited. After each of
    // these waits, self is checked before any member is touched.
    QPointer<RecordedVideoItem> self = this;
    try {
        const ApiReply reply = co_await APIHelper::getPlain(memberText(content.data, "url"));
        if (!self)
            co_return;
        if (reply.status != 200)
            throw std::runtime_error("Failed to load URLs");
        const Json urls = parseJson(reply.body.toStdString());
        // A reply can be valid JSON and still not be an object; the addresses are looked up by
        // name, so it is refused like a bad status.
        if (!urls.is_object())
            throw std::runtime_error("Failed to load URLs");
        const QString dashMaster = memberText(urls, "dashMaster");
        const QString hlsMaster = memberText(urls, "hlsMaster");
        const QString watermark = watermarkText(m_auth);
        // The stream handed to the player is an address from the backend like any other.
        const QString stream = DevicePlatform::isIOS() ? hlsMaster : dashMaster;
        // macOS opens the web page and never uses the stream address, so a refused one does not
        // stop playback there.
        if (!DevicePlatform::isMacOS() && !AddressPolicy::mayFetch(QUrl(stream)))
            throw std::runtime_error("stream address refused");
        if (DevicePlatform::isIOS()) {
            co_await Playerplugin::instance().launchIosPlayer(watermark, hlsMaster);
            if (!self)
                co_return;
            // Reports are taken only after the launch has returned. The position is stored before
            // handleLogs runs, because a log sent from there carries it.
            Playerplugin::instance().timeStream(this, [this](qint64 second) {
                m_currentPlaybackTime = second;
                handleLogs(second);
            });
        } else if (DevicePlatform::isMacOS()) {
            Navigator::instance()->pushNamed(Route::WebviewVideoPlayer,
                                             QVariantMap{{"viewUrl", memberText(content.data, "viewUrl")},
                                                         {"title", content.title.value_or(QString())}});
        } else {
            // Android, and the desktops, which have no native player: the in-app stream player.
            Navigator::instance()->pushNamed(
                Route::InAppVideoPlayer,
                QVariantMap{{"streamUrl", dashMaster},
                            {"watermarkText", watermark},
                            {"videoData",
                             QJsonDocument::fromJson(QByteArray::fromStdString(content.data.dump())).toVariant()}});
        }
    } catch (const std::exception &e) {
        Logger::Log("RecordedVideoItem.playPremiumVideo", QString::fromUtf8(e.what()));
    }
}

void RecordedVideoItem::handleLogs(qint64 second)
{
    // Ranges are kept in microseconds: second 12 is reported as 12000000 for both start and end, a
    // single instant. With an interval of 5, second 10 then sends a log and 12 does not. Second 0
    // is excluded because it is a multiple of every interval.
    const qint64 us = second * 1000000;
    m_played.report(us, us);
    // A zero interval leaves the remainder undefined (NaN), so nothing is ever sent.
    if (second != 0 && std::fmod(double(second), m_logsFrequency) == 0)
        logVideo();
}

QCoro::Task<bool> RecordedVideoItem::logVideo()
{
    // The callable reads the members when the slot calls it, not when the log falls due. If second
    // 10 arrives while the log of second 5 is under way, this yields false, and the follow-up log
    // carries the ranges and position reached by then.
    return m_log.sendOrDefer(this, [this] {
        return ContentService::logRecordedVideo(m_logsUrl, m_playbackId, m_played.toJson(), m_currentPlaybackTime);
    });
}
