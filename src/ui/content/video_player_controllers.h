#pragma once
#include "content/playback_log.h"
#include "models/played_ranges.h"
#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QVariantMap>

// The in-app stream player's bookkeeping: the played ranges kept from the player's events
// (speed-scaled), a log every 5 scaled seconds and one when the video finishes, and the
// watermark's place.
class InAppVideoPlayerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The content's `data`: its "logsURL" and "playbackId" direct the logs.
    Q_PROPERTY(QVariantMap contentData MEMBER m_contentData NOTIFY contentDataChanged)
    // x and y from -1 (left, top) to 1 (right, bottom) over the player; the centre at first.
    Q_PROPERTY(QPointF watermarkPosition READ watermarkPosition NOTIFY watermarkMoved)
public:
    static constexpr qint64 kLogEverySeconds = 5;
    using QObject::QObject;

    QPointF watermarkPosition() const { return m_watermark; }
    const PlayedRanges &playedRanges() const { return m_played; }

    // One player event (progress, play, pause, seek...): the position, the playback speed, and
    // whether the player is playing.
    Q_INVOKABLE void playerEvent(qint64 positionMs, double speed, bool playing);
    // The video finished: the last range ends at the duration, and a last log goes out.
    Q_INVOKABLE void finished(qint64 durationMs, qint64 positionMs);
    // A new random place for the watermark.
    Q_INVOKABLE void moveWatermark();
    // Sends the played ranges when both the logs address and the playback id are known; while a
    // log is under way, sends them (and the latest second) once it is back.
    QCoro::Task<void> logVideo(qint64 currentSecond);

signals:
    void contentDataChanged();
    void watermarkMoved();
    // A log was sent and answered: true when it went through (tests and the debug log).
    void logged(bool ok);

private:
    QCoro::Task<bool> sendLog();

    QVariantMap m_contentData;
    PlayedRanges m_played;
    QPointF m_watermark;
    qint64 m_logSecond = 0;
    PlaybackLogSlot m_log;
};

// Which web view the web-view player page uses on this platform.
class WebviewVideoPlayerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Form form READ form CONSTANT)
public:
    // Embedded: an in-page view with a back button (Android, iOS). Desktop: the desktop view
    // under an app bar (Windows, Linux). Sheet: the web view sheet over an empty page (macOS).
    enum class Form { Embedded, Desktop, Sheet };
    Q_ENUM(Form)
    using QObject::QObject;
    static Form form();
};
