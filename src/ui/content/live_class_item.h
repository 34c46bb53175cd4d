#pragma once
#include "content/content_row_item.h"
#include "utils/json.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

class AuthState;
class ContentState;
struct ZoomMeetingOptions;

// One live class row (a chapter of a course, or the upcoming list): its time window, and on tap
// the join, through the joining address outside the app or through the meeting SDK on the
// phones, followed there by the attendance. The row keeps its own auth and content stores.
class LiveClassItem : public ContentRowItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString detailText READ detailText NOTIFY contentChanged)
    Q_PROPERTY(bool hasTimeWindow READ hasTimeWindow NOTIFY contentChanged)
public:
    static constexpr int kHoldSpinnerMs = 1200;

    explicit LiveClassItem(QObject *parent = nullptr);

    // The time window, or "Live Class" without one.
    QString detailText() const { return m_timeText.value_or(tr("Live Class")); }
    bool hasTimeWindow() const { return m_timeText.has_value(); }

    // "dd-MMM-yy hh:mmAP - dd-MMM-yy hh:mmAP": the written fields read as UTC, shown in local time.
    static std::optional<QString> formatTime(const ContentModel &content);
    // A time of the window as the row reads it: its written date and time fields, in UTC.
    static QDateTime windowTime(const DateTime &value);
    // The joining address's query parameters, or an empty map.
    static QHash<QString, QString> getRegistrantCredentials(const QString &url);
    // The options of an SDK join; nothing when a member has the wrong type.
    static std::optional<ZoomMeetingOptions> meetingOptions(const Json &settings, const Json &user);

    // Tap: ignored while an action runs.
    Q_INVOKABLE void tap();
    QCoro::Task<void> performAction();
    // "Add to calendar": this class as a calendar file handed to the desktop.
    Q_INVOKABLE void addToCalendar() { exportToCalendar(); }
    QCoro::Task<void> exportToCalendar();
    QCoro::Task<bool> markLiveClassAttendance(QString contentId, QString userId);

private:
    void readContent() override;
    QCoro::Task<void> launchZoom(Json settings);
    QCoro::Task<void> joinLiveClass_SDK(Json settings, ContentModel content);

    std::optional<QString> m_timeText;
    AuthState *m_auth;
    ContentState *m_store;
};
