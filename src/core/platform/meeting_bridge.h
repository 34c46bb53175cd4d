#pragma once
#include "platform/native_channel.h"
#include "utils/json.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

// The app's side of the native channel to the video-meeting SDK (Android and iOS). The native
// side is not part of this program; where none is installed every call fails.

// SDK initialisation options.
struct ZoomOptions
{
    QString domain;
    QString jwtToken;
    Json toJson() const;
};

// Join options; all texts.
struct ZoomMeetingOptions
{
    QString userId;
    QString displayName;
    QString meetingId;
    QString meetingPassword;
    QString waterMark;
    std::optional<QString> webinarToken;
    QString showMeetingID = "false";
    QString showMeetingPassword = "false";
    QString showParticipantsButton = "false";
    QString showInviteUrl = "false";
    Json toJson() const;
};

// The replaceable channel interface, one per process.
class ZoomMeetingSdkPlatform
{
public:
    static constexpr const char *kChannelName = "zoom_meeting_sdk_flutter";
    virtual ~ZoomMeetingSdkPlatform() = default;
    virtual QCoro::Task<Json> initZoomForIOS(ZoomOptions options) = 0;
    virtual QCoro::Task<bool> joinMeetingForIOS(ZoomMeetingOptions options) = 0;
    virtual QCoro::Task<QString> joinMeetingForAndroid(Json options) = 0;
    virtual QCoro::Task<Json> meetingStatus(QString meetingId) = 0;
    virtual void onMeetingStatus(std::function<void(const Json &)> onEvent) = 0;

    static ZoomMeetingSdkPlatform &instance();
    // Tests and platform builds install their own; the default talks to a channel without a
    // native side.
    static void setInstance(std::unique_ptr<ZoomMeetingSdkPlatform> platform);
};

// The channel implementation: the method and event messages over a NativeChannel.
class ZoomMeetingSdkChannel : public ZoomMeetingSdkPlatform
{
public:
    explicit ZoomMeetingSdkChannel(std::unique_ptr<NativeChannel> channel);
    QCoro::Task<Json> initZoomForIOS(ZoomOptions options) override;
    QCoro::Task<bool> joinMeetingForIOS(ZoomMeetingOptions options) override;
    QCoro::Task<QString> joinMeetingForAndroid(Json options) override;
    QCoro::Task<Json> meetingStatus(QString meetingId) override;
    void onMeetingStatus(std::function<void(const Json &)> onEvent) override;

    // A channel whose every call fails with NativeChannel::Unavailable.
    static std::unique_ptr<NativeChannel> withoutNativeSide();

private:
    std::unique_ptr<NativeChannel> m_channel;
};

// The facade the live class row calls. One bridge object per join, made without a parent: on iOS
// it keeps polling the meeting status every 5 s, whatever screen is shown, until the meeting
// has ended, and deletes itself then.
class ZoomMeetingSdk : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStatusPollMs = 5000;
    using QObject::QObject;

    // Sends the join and returns at once (the reply is not waited for).
    void joinMeetingForAndroid(const ZoomOptions &options, const ZoomMeetingOptions &meeting);
    // Initialises, joins and starts the status polling; always false.
    QCoro::Task<bool> joinMeetingForIOS(ZoomOptions options, ZoomMeetingOptions meeting);

    static bool isMeetingEnded(const QString &status) { return status == QLatin1String("MEETING_STATUS_ENDED"); }
    std::optional<QString> lastStatus() const { return m_status; }
    void setStatusPollInterval(int ms) { m_pollMs = ms; }
    bool polling() const { return m_poll && m_poll->isActive(); }

private:
    void pollStatus(const QString &meetingId);
    QCoro::Task<void> askStatus(QString meetingId);

    std::optional<QString> m_status;
    QPointer<QTimer> m_poll;
    int m_pollMs = kStatusPollMs;
};
