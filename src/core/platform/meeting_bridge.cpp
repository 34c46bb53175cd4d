/*
 * Turns join requests into messages on a native channel and follows the meeting's status
 * afterwards. ZoomMeetingSdk is what callers use; it goes through the one installed platform, by
 * default a channel that nobody answers. The Android path merges both option sets into one message
 * and does not wait. The iOS path runs init, join and then a timer whose replies update m_status
 * until the meeting has ended. Because objects can go away during a wait, the iOS coroutines check
 * a QPointer before touching members again.
 */
#include "platform/meeting_bridge.h"
#include "utils/Logger.h"

namespace {
// Takes the first element as text, writing a non-text one out as JSON: ["A", 1] gives "A", [3]
// gives "3", and an empty list or a non-list gives an empty text.
QString firstText(const Json &list)
{
    if (!list.is_array() || list.empty())
        return {};
    const Json &first = list.front();
    return first.is_string() ? QString::fromStdString(first.get<std::string>()) : QString::fromStdString(first.dump());
}

// Any reply that is not a list becomes an empty one, so callers can use empty() and front()
// without checking the type.
Json listOrEmpty(const Json &reply)
{
    return reply.is_array() ? reply : Json::array();
}

std::unique_ptr<ZoomMeetingSdkPlatform> &installed()
{
    static std::unique_ptr<ZoomMeetingSdkPlatform> platform;
    return platform;
}

} // namespace

Json ZoomOptions::toJson() const
{
    return {{"domain", domain.toStdString()}, {"jwtToken", jwtToken.toStdString()}};
}

Json ZoomMeetingOptions::toJson() const
{
    Json json = {{"userId", userId.toStdString()},
                 {"meetingId", meetingId.toStdString()},
                 {"meetingPassword", meetingPassword.toStdString()},
                 {"displayName", displayName.toStdString()},
                 {"waterMark", waterMark.toStdString()}};
    // Without a token the key is left out altogether, not sent as null.
    if (webinarToken)
        json["webinarToken"] = webinarToken->toStdString();
    json["showMeetingID"] = showMeetingID.toStdString();
    json["showMeetingPassword"] = showMeetingPassword.toStdString();
    json["showParticipantsButton"] = showParticipantsButton.toStdString();
    json["showInviteUrl"] = showInviteUrl.toStdString();
    // These switches are fixed for each meeting and are sent as texts, like the others, not as
    // JSON booleans.
    json["disableDialIn"] = "true";
    json["disableDrive"] = "true";
    json["disableInvite"] = "true";
    json["disableShare"] = "false";
    json["noDisconnectAudio"] = "false";
    json["noAudio"] = "false";
    return json;
}

ZoomMeetingSdkPlatform &ZoomMeetingSdkPlatform::instance()
{
    // Also creates a fresh default on the next call after setInstance() was given null.
    if (!installed())
        installed() = std::make_unique<ZoomMeetingSdkChannel>(ZoomMeetingSdkChannel::withoutNativeSide());
    return *installed();
}

void ZoomMeetingSdkPlatform::setInstance(std::unique_ptr<ZoomMeetingSdkPlatform> platform)
{
    // Destroys the previous platform, so references obtained from instance() earlier are no longer
    // valid.
    installed() = std::move(platform);
}

ZoomMeetingSdkChannel::ZoomMeetingSdkChannel(std::unique_ptr<NativeChannel> channel) : m_channel(std::move(channel))
{}

std::unique_ptr<NativeChannel> ZoomMeetingSdkChannel::withoutNativeSide()
{
    return NativeChannel::unanswered(kChannelName);
}

QCoro::Task<Json> ZoomMeetingSdkChannel::initZoomForIOS(ZoomOptions options)
{
    const Json arguments = options.toJson();
    const Json reply = co_await m_channel->invokeMethod(QStringLiteral("init"), arguments);
    co_return listOrEmpty(reply);
}

QCoro::Task<bool> ZoomMeetingSdkChannel::joinMeetingForIOS(ZoomMeetingOptions options)
{
    const Json arguments = options.toJson();
    const Json reply = co_await m_channel->invokeMethod(QStringLiteral("join"), arguments);
    // Anything but a JSON true counts as not joined.
    co_return reply.is_boolean() && reply.get<bool>();
}

QCoro::Task<QString> ZoomMeetingSdkChannel::joinMeetingForAndroid(Json options)
{
    const Json reply = co_await m_channel->invokeMethod(QStringLiteral("joinMeeting"), options);
    co_return reply.is_string() ? QString::fromStdString(reply.get<std::string>()) : QString();
}

QCoro::Task<Json> ZoomMeetingSdkChannel::meetingStatus(QString meetingId)
{
    const Json arguments = {{"meetingId", meetingId.toStdString()}};
    const Json reply = co_await m_channel->invokeMethod(QStringLiteral("meeting_status"), arguments);
    co_return listOrEmpty(reply);
}

void ZoomMeetingSdkChannel::onMeetingStatus(std::function<void(const Json &)> onEvent)
{
    m_channel->listen(std::move(onEvent));
}

void ZoomMeetingSdk::joinMeetingForAndroid(const ZoomOptions &options, const ZoomMeetingOptions &meeting)
{
    Json merged = options.toJson();
    const Json joinMembers = meeting.toJson();
    // The two sets share no key, so the merged object keeps both whole; a key added to both would
    // take the meeting's value.
    for (const auto &[key, value] : joinMembers.items())
        merged[key] = value;
    // Sent without waiting; a failure is only logged.
    [](Json merged) -> QCoro::Task<void> {
        // The JSON is a parameter, not a capture: the coroutine keeps its own copy, while captures
        // would be gone with the temporary lambda once this statement ends.
        try {
            co_await ZoomMeetingSdkPlatform::instance().joinMeetingForAndroid(merged);
        } catch (const std::exception &e) {
            Logger::Log("ZoomMeetingSdk.joinMeetingForAndroid", QString::fromUtf8(e.what()));
        }
    }(std::move(merged));
}

QCoro::Task<bool> ZoomMeetingSdk::joinMeetingForIOS(ZoomOptions options, ZoomMeetingOptions meeting)
{
    QPointer<ZoomMeetingSdk> self = this;
    ZoomMeetingSdkPlatform &platform = ZoomMeetingSdkPlatform::instance();
    const Json ready = co_await platform.initZoomForIOS(options);
    // Init succeeded when the list starts with the integer 0. For [1] or an empty list no listener
    // is set, but the join below is still sent.
    if (!ready.empty() && ready.front().is_number_integer() && ready.front().get<qint64>() == 0) {
        // The listener can be called after this object is gone, hence the QPointer instead of
        // this.
        platform.onMeetingStatus([self](const Json &event) {
            Logger::Log("Event", QString::fromStdString(event.dump()));
            if (self && event.is_array() && !event.empty())
                self->m_status = firstText(event);
        });
    }
    // The result is not used, so polling starts even after a false; an exception leaves the
    // coroutine here and no polling starts.
    co_await platform.joinMeetingForIOS(meeting);
    if (self)
        self->pollStatus(meeting.meetingId);
    co_return false;
}

void ZoomMeetingSdk::pollStatus(const QString &meetingId)
{
    m_poll = new QTimer(this);
    // The interval is read only here, so setStatusPollInterval() has to be called before the join.
    // The first question goes out one full interval after the start.
    m_poll->setInterval(m_pollMs);
    connect(m_poll, &QTimer::timeout, this, [this, meetingId] { askStatus(meetingId); });
    m_poll->start();
}

QCoro::Task<void> ZoomMeetingSdk::askStatus(QString meetingId)
{
    QPointer<ZoomMeetingSdk> self = this;
    Json reply;
    try {
        // The platform is looked up for each question. When the call throws, the timer is left
        // running and the next tick asks again.
        reply = co_await ZoomMeetingSdkPlatform::instance().meetingStatus(meetingId);
    } catch (const std::exception &e) {
        Logger::Log("ZoomMeetingSdk.meetingStatus", QString::fromUtf8(e.what()));
        co_return;
    }
    // A reply without a first element is ignored; the polling goes on.
    if (!self || reply.empty())
        co_return;
    const QString status = firstText(reply);
    Logger::Log("Previous Status: ", self->m_status.value_or(QString()));
    Logger::Log("Event: ", status);
    self->m_status = status;
    // Stopping the timer prevents further questions, and deleteLater() puts the deletion off until
    // control is back in the event loop, as this coroutine is still running in the object.
    if (isMeetingEnded(status) && self->m_poll) {
        self->m_poll->stop();
        self->deleteLater();
    }
}
