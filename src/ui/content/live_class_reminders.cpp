/*
 * Announces upcoming live classes and joins one when its notification's action is pressed. start
 * opens a run: begin reads what was already shown, starts the ticker and calls load, and each tick
 * runs check, which reloads an old list and passes due classes to notify. A coroutine remembers
 * the number of its run and leaves after an await if m_run has moved on. m_ready holds check and
 * refresh back until the shown entries are read.
 */
#include "content/live_class_reminders.h"
#include "content/live_class_item.h"
#include "platform/desktop_notifications.h"
#include "platform/preference_store.h"
#include "store/content.module.h"
#include "utils/Logger.h"
#include "utils/clock.h"
#include "utils/guarded.h"
#include "utils/json.h"
#include "utils/ticker.h"
#include <QNetworkInformation>
#include <algorithm>

namespace {
const QString kJoin = QStringLiteral("join");

bool allowedOffset(int minutes)
{
    static const QList<int> allowed{5, 10, 15, 30, 60};
    return allowed.contains(minutes);
}

// One notification: the class, the start it was announced for (a moved class is a new one) and
// the offset.
QString shownEntry(const QString &id, const QDateTime &start, int offset)
{
    // Class 42 with offset 10 gives "42@", the start in ISO form, then "/10". entryStart cuts the
    // start back out of this text, so the two must change together.
    return id + '@' + start.toString(Qt::ISODate) + '/' + QString::number(offset);
}

QDateTime entryStart(const QString &entry)
{
    const qsizetype at = entry.indexOf('@');
    const qsizetype slash = entry.lastIndexOf('/');
    return at < 0 || slash < at ? QDateTime() : QDateTime::fromString(entry.mid(at + 1, slash - at - 1), Qt::ISODate);
}
} // namespace

LiveClassReminders::LiveClassReminders(QObject *parent)
    : QObject(parent),
      m_store(new ContentState(this)),
      m_ticker(Ticker::create(this)),
      m_notifications(new DesktopNotifications(this))
{
    connect(m_ticker, &Ticker::tick, this, &LiveClassReminders::check);
    connect(m_notifications, &DesktopNotifications::actionInvoked, this, &LiveClassReminders::join);
    // Once a notification is closed its handle is forgotten, and join ignores it.
    connect(m_notifications, &DesktopNotifications::closed, this, [this](int handle) { m_onScreen.remove(handle); });
}

QString LiveClassReminders::shownKey(const QString &studentId)
{
    return QStringLiteral("live_class_reminders_shown_") + studentId;
}

void LiveClassReminders::setOffsets(const QList<int> &minutes)
{
    // Keeps the allowed offsets once each, in order: 30, 7, 10, 30 becomes 10, 30. The check at
    // the end can announce at once a class that a new offset has just made due.
    QList<int> offsets;
    for (int offset : minutes)
        if (allowedOffset(offset) && !offsets.contains(offset))
            offsets << offset;
    std::sort(offsets.begin(), offsets.end());
    m_offsets = offsets;
    check();
}

void LiveClassReminders::start(const QString &studentId)
{
    if (studentId.isEmpty() || studentId == m_student)
        return;
    // Clears what belonged to the previous student and moves m_run on, so begin below gets a
    // number of its own.
    stop();
    m_student = studentId;
    begin(m_run);
}

void LiveClassReminders::stop()
{
    ++m_run;
    m_student.clear();
    m_ready = false;
    // A load from the ended run leaves before it clears this flag. Were it left set, the next
    // run's load would only queue itself and wait for an answer that is dropped.
    m_loading = false;
    m_loadAgain = false;
    m_ticker->stop();
    m_classes.clear();
    m_shown.clear();
    m_onScreen.clear();
    for (LiveClassItem *item : std::as_const(m_joinItems))
        item->deleteLater();
    m_joinItems.clear();
}

QCoro::Task<void> LiveClassReminders::begin(quint64 run)
{
    PreferenceStore *preferences = co_await guarded(this, [] { return PreferenceStore::getInstance(); });
    // Another student may have started during the await, and m_student would then name the wrong
    // key.
    if (run != m_run)
        co_return;
    Json stored;
    // Stored text that cannot be parsed is logged and counts as nothing shown yet.
    try {
        stored = parseJson(toStd(preferences->getString(shownKey(m_student)).value_or("[]")));
    } catch (const std::exception &e) {
        Logger::Log("LiveClassReminders", QString::fromUtf8(e.what()));
    }
    if (stored.is_array())
        for (const Json &entry : stored)
            if (entry.is_string())
                m_shown.insert(toQ(entry.get<std::string>()));
    // Set only after m_shown is filled; an earlier check would announce again what was shown
    // before a restart.
    m_ready = true;
    m_ticker->start(kCheckIntervalMs);
    co_await load(run);
}

void LiveClassReminders::refresh()
{
    if (m_ready)
        load(m_run);
}

QCoro::Task<void> LiveClassReminders::load(quint64 run)
{
    // One request runs at a time. Several calls during it raise the same flag and so lead to a
    // single further request.
    if (m_loading) {
        m_loadAgain = true;
        co_return;
    }
    m_loading = true;
    // Taken as the request begins, so the refresh and retry intervals count from the asking and
    // not from the answer.
    m_lastLoad = Clock::nowUtc();
    const std::optional<QList<ContentModel>> contents =
        co_await guarded(this, [this] { return m_store->getUpcomingContnts(); });
    if (run != m_run)
        co_return;
    m_loading = false;
    // A failed request keeps the classes already known.
    m_lastLoadFailed = !contents;
    if (contents) {
        m_classes.clear();
        for (const ContentModel &content : *contents)
            if (content.kind() == QLatin1String("liveclass") && content.id && content.availableFrom)
                m_classes << content;
    }
    emit refreshed(!m_lastLoadFailed);
    // A listener of refreshed may have called stop or start, so the run is compared once more.
    if (run != m_run)
        co_return;
    if (std::exchange(m_loadAgain, false))
        co_await load(run);
    else
        check();
}

void LiveClassReminders::watchNetwork()
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online)
                    refresh();
            });
}

void LiveClassReminders::check()
{
    if (!m_ready)
        return;
    const QDateTime now = Clock::nowUtc();
    const qint64 sinceLoad = m_lastLoad.secsTo(now);
    // The answer is not awaited: the loop below works with the classes already known, and load
    // runs check again when the new list is in.
    if (sinceLoad >= kRefreshSecs || (m_lastLoadFailed && sinceLoad >= kRetrySecs))
        load(m_run);
    if (m_offsets.isEmpty())
        return;
    // The start is handled as offset 0, so it follows the same steps as the others.
    const QList<int> offsets = QList<int>{kStartingNow} + m_offsets;
    bool shownMore = false;
    for (const ContentModel &liveClass : std::as_const(m_classes)) {
        const QDateTime start = LiveClassItem::windowTime(*liveClass.availableFrom);
        const std::optional<QDateTime> end =
            liveClass.availableTo ? std::optional(LiveClassItem::windowTime(*liveClass.availableTo)) : std::nullopt;
        for (int offset : offsets) {
            // For a start at 10:00 and offset 10, due is 09:50. The notification can go out until
            // 09:51; a first check at 09:55 drops it. Ticks come every 20 seconds, so a running
            // machine has several chances within that minute.
            const QDateTime due = start.addSecs(-60 * offset);
            if (now < due)
                continue;
            const bool inTime = due.secsTo(now) <= kLateSecs;
            // Only the start notification outlives the minute, and only with a known end: for a
            // class from 10:00 to 11:00, a machine that wakes at 10:40 still shows it.
            const bool stillOn = offset == kStartingNow && end && now < *end;
            if (!inTime && !stillOn)
                continue;
            const QString entry = shownEntry(*liveClass.id, start, offset);
            if (m_shown.contains(entry))
                continue;
            m_shown.insert(entry);
            shownMore = true;
            notify(liveClass, offset);
        }
    }
    if (shownMore)
        saveShown();
}

void LiveClassReminders::notify(const ContentModel &liveClass, int offset)
{
    const QString summary =
        offset == kStartingNow ? tr("Live class starting now") : tr("Live class in %1 minutes").arg(offset);
    QString body = liveClass.title.value_or(QStringLiteral("null"));
    if (const std::optional<QString> window = LiveClassItem::formatTime(liveClass))
        body += '\n' + *window;
    // The class is stored with the handle, so "Join" still works after a reload has replaced
    // m_classes.
    m_onScreen.insert(m_notifications->show(summary, body, kJoin, tr("Join")), liveClass);
}

void LiveClassReminders::join(int handle, const QString &actionKey)
{
    const auto it = m_onScreen.constFind(handle);
    if (actionKey != kJoin || it == m_onScreen.constEnd())
        return;
    const QString id = it->id.value_or(QString());
    // One item per class id is kept and reused, so its spinner flag also turns away a second
    // "Join" while the first is running.
    LiveClassItem *&item = m_joinItems[id];
    if (!item)
        item = new LiveClassItem(this);
    item->setContent(*it);
    item->tap();
}

// Entries of classes that started more than two days ago can no longer come round: they go.
void LiveClassReminders::saveShown()
{
    const QDateTime oldest = Clock::nowUtc().addDays(-2);
    Json entries = Json::array();
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (entryStart(*it) < oldest) {
            it = m_shown.erase(it);
            continue;
        }
        entries.push_back(toStd(*it));
        ++it;
    }
    // If the store is not ready nothing is written, but m_shown still prevents repeats during this
    // run.
    if (PreferenceStore *preferences = PreferenceStore::instanceIfReady())
        preferences->setString(shownKey(m_student), toQ(entries.dump()));
}
