#pragma once
#include "models/content_model.h"
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

class ContentState;
class DesktopNotifications;
class LiveClassItem;
class Ticker;

// Desktop reminders of the signed-in student's upcoming live classes: one notification per class
// and chosen offset, and one as the class starts, each with a "Join" action that joins as a tap
// on the class's row does. The classes are the Reminders list's (asked again at start, every 15
// minutes and when the network returns). What was shown is kept per student in the preference
// store, so a restart or a new list does not show it again; sign-out clears it with the rest of
// the student's preferences. A reminder more than a minute late (the machine slept) is dropped;
// the one at the start is still shown while the class runs.
class LiveClassReminders : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 20 * 1000;
    static constexpr qint64 kRefreshSecs = 15 * 60;
    static constexpr qint64 kRetrySecs = 60; // after a failed request
    static constexpr qint64 kLateSecs = 60;
    static constexpr int kStartingNow = 0; // the offset of the notification at the start

    explicit LiveClassReminders(QObject *parent = nullptr);

    // Minutes before a class; only 5, 10, 15, 30 and 60 count. Empty: no notifications at all.
    void setOffsets(const QList<int> &minutes);
    QList<int> offsets() const { return m_offsets; }

    // Begins (or goes on) for `studentId`; another student's run ends first.
    void start(const QString &studentId);
    void stop();
    bool isRunning() const { return !m_student.isEmpty(); }
    bool isRefreshing() const { return m_loading; }
    // Asks for the classes again now (the network came back); after the request under way, if
    // one is.
    void refresh();
    // Refreshes whenever the system reports the network back (where it can tell).
    void watchNetwork();

    // The preference key of what `studentId` has been shown.
    static QString shownKey(const QString &studentId);

signals:
    // A request for the classes has ended (`ok`: with a list, which now stands).
    void refreshed(bool ok);

private:
    QCoro::Task<void> begin(quint64 run);
    QCoro::Task<void> load(quint64 run);
    void check();
    void notify(const ContentModel &liveClass, int offset);
    void join(int handle, const QString &actionKey);
    void saveShown();

    ContentState *m_store;
    Ticker *m_ticker;
    DesktopNotifications *m_notifications;
    QList<int> m_offsets{10};
    QString m_student;
    quint64 m_run = 0; // a new number per start and stop: answers for an earlier run are dropped
    bool m_ready = false;
    bool m_loading = false;
    bool m_loadAgain = false; // a refresh was asked for while a request was under way
    bool m_lastLoadFailed = false;
    QDateTime m_lastLoad;
    QList<ContentModel> m_classes;
    QSet<QString> m_shown;
    QHash<int, ContentModel> m_onScreen;         // notification handle -> its class
    QHash<QString, LiveClassItem *> m_joinItems; // content id -> the row item that joins it
};
