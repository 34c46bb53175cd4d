#pragma once
#include "components/screen_controller.h"
#include "models/content_model.h"
#include <QCoroTask>
#include <QVariantList>

class ContentState;
class SessionWatcher;

// The Reminders destination: the live classes of the window around now, across every course,
// in the order the backend sends them. Made anew on each visit, so each visit asks again.
class UpcomingContentController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    // One ContentModel per live class.
    Q_PROPERTY(QVariantList liveClasses READ liveClasses NOTIFY changed)
    // An export is asking for the joining addresses: the button waits for it.
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
public:
    explicit UpcomingContentController(QObject *parent = nullptr);

    LoadState loadState() const override;
    QVariantList liveClasses() const;
    bool exporting() const { return m_exporting; }
    const QList<ContentModel> &upcomingContents() const { return m_upcomingContents; }

    QCoro::Task<void> initializeState();
    // Asks again after a failed request.
    Q_INVOKABLE void retry() { initializeState(); }
    // "Export to calendar": every listed class in one calendar file handed to the desktop.
    Q_INVOKABLE void exportToCalendar() { exportListed(); }
    QCoro::Task<void> exportListed();

signals:
    void exportingChanged();

protected:
    void onStart() override { initializeState(); }

private:
    ContentState *m_upcomingStore;
    SessionWatcher *m_session;
    QList<ContentModel> m_upcomingContents;
    bool m_failed = false;
    bool m_exporting = false;
};
