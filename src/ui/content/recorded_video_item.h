#pragma once
#include "content/content_row_item.h"
#include "content/playback_log.h"
#include "models/played_ranges.h"
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <optional>

class AuthState;
class ContentState;

// One recorded video row of a chapter: its title and length, hidden while the upload is still
// being processed; on tap a fresh fetch of the content and the playback by method and platform:
// the web page of the video, the in-app stream player, or the native player on iOS, whose
// position reports become the played ranges sent to the content's logs address.
class RecordedVideoItem : public ContentRowItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString lengthText READ lengthText NOTIFY contentChanged)
    Q_PROPERTY(bool hidden READ hidden NOTIFY contentChanged)
public:
    static constexpr int kHoldSpinnerMs = 3000;
    static constexpr double kDefaultLogsFrequency = 5;

    explicit RecordedVideoItem(QObject *parent = nullptr);

    // The length, or "" when the duration is not known.
    QString lengthText() const { return m_duration ? minutesToTime(*m_duration) : QString(); }
    // While the backend is still processing the upload ("processing", "notuploaded").
    bool hidden() const;
    double logsFrequency() const { return m_logsFrequency; }
    const PlayedRanges &playedRanges() const { return m_played; }

    // "1 h 3 min " for 3725 seconds: whole hours, then the minutes rounded up.
    static QString minutesToTime(double seconds);
    // "<user id>_<e-mail>", each "null" when missing.
    static QString watermarkText(const AuthState *auth);

    // Tap: ignored while an action runs.
    Q_INVOKABLE void tap();
    QCoro::Task<void> performAction();
    // One position report of the native player, in whole seconds.
    void handleLogs(qint64 second);
    // Sends the played ranges, or, while a log is under way, sends them once it is back.
    QCoro::Task<bool> logVideo();

private:
    void readContent() override;
    void playVideoInWebiewPlayer();
    QCoro::Task<void> playPremiumVideo(ContentModel content);

    std::optional<double> m_duration;
    std::optional<QString> m_videoStatus;
    AuthState *m_auth;
    ContentState *m_store;
    QString m_viewUrl, m_logsUrl, m_playbackId;
    double m_logsFrequency = kDefaultLogsFrequency;
    bool m_holdSpinner = false;
    qint64 m_currentPlaybackTime = 0;
    PlayedRanges m_played;
    PlaybackLogSlot m_log;
};
