/*
 * Turns player events into played ranges and sends those ranges as logs. Each event that arrives
 * while playing is reported to the ranges; some of these events, and the end of the video, call
 * logVideo(), which gives sendLog() to a slot that decides when it runs. sendLog() reads the
 * ranges and the second at that moment, so a deferred log carries the newest state.
 */
#include "content/video_player_controllers.h"
#include "services/content.service.h"
#include "utils/Logger.h"
#include "utils/device_platform.h"
#include <QPointer>
#include <QRandomGenerator>
#include <cmath>

void InAppVideoPlayerController::playerEvent(qint64 positionMs, double speed, bool playing)
{
    Logger::Log("Position (seconds): ", QString::number(positionMs / 1000));
    // A paused player adds nothing, and a zero speed would be a division by zero below.
    if (!playing || speed <= 0)
        return;
    const qint64 positionUs = positionMs * 1000;
    // Position 10000 ms at speed 2 becomes 5000000 us, that is 5 scaled seconds, which is due for
    // a log.
    const auto scaledUs = qint64(std::llround(double(positionUs) / speed));
    m_played.report(positionUs, scaledUs);
    const qint64 s = PlayedRanges::wholeSeconds(scaledUs);
    // Zero is a multiple of every interval, so it is ruled out separately.
    if (s != 0 && s % kLogEverySeconds == 0)
        logVideo(positionMs / 1000);
}

void InAppVideoPlayerController::finished(qint64 durationMs, qint64 positionMs)
{
    if (!m_played.isEmpty() && durationMs > 0) {
        m_played.endAt(durationMs / 1000);
        Logger::Log("Logs updated on video end: ", m_played.toJson());
    }
    logVideo(positionMs / 1000);
}

void InAppVideoPlayerController::moveWatermark()
{
    QRandomGenerator *random = QRandomGenerator::global();
    m_watermark = QPointF(2 * random->generateDouble() - 1, 2 * random->generateDouble() - 1);
    emit watermarkMoved();
}

QCoro::Task<void> InAppVideoPlayerController::logVideo(qint64 currentSecond)
{
    const QString logsUrl = m_contentData.value("logsURL").toString();
    const QString playbackId = m_contentData.value("playbackId").toString();
    if (logsUrl.isEmpty() || playbackId.isEmpty())
        co_return;
    m_logSecond = currentSecond;
    co_await m_log.sendOrDefer(this, [this] { return sendLog(); });
}

QCoro::Task<bool> InAppVideoPlayerController::sendLog()
{
    // The controller may be destroyed during the request; the guard then suppresses the signal.
    QPointer<InAppVideoPlayerController> self = this;
    const bool ok = co_await ContentService::logRecordedVideo(m_contentData.value("logsURL").toString(),
                                                              m_contentData.value("playbackId").toString(),
                                                              m_played.toJson(), m_logSecond);
    Logger::Log("Video log sent: ", ok ? QStringLiteral("true") : QStringLiteral("false"));
    if (self)
        emit self->logged(ok);
    co_return ok;
}

WebviewVideoPlayerController::Form WebviewVideoPlayerController::form()
{
    if (DevicePlatform::isMobile())
        return Form::Embedded;
    return DevicePlatform::isMacOS() ? Form::Sheet : Form::Desktop;
}
