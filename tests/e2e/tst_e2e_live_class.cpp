#include "components/url_launcher.h"
#include "content/live_class_item.h"
#include "demo_data.h"
#include "demo_session.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "scripted_channel.h"
#include "store/auth.module.h"
#include "test_support.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
QStringList g_opened;
}

// Live classes against the demo backend, as a student meets them: the Reminders destination with
// the classes of the next two days, a class joined by its address, a class joined through the
// meeting SDK on Android with the attendance recorded, and Reminders while the backend is down.
// With LMS_SCREENSHOT_DIR set, Reminders is saved there as PNG files.
class TestE2ELiveClass : public QObject
{
    Q_OBJECT

    std::unique_ptr<demo::DemoServer> m_server;
    std::unique_ptr<TestEnv> m_env;
    QList<QPair<QString, Json>> m_calls;
    QHash<QString, QList<Json>> m_replies;
    std::function<void(const Json &)> m_events;

    // My Courses on its Reminders destination.
    std::unique_ptr<ScreenHost> openReminders(int width)
    {
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        auto host = std::make_unique<ScreenHost>(Route::MyCourses, QVariant(), QSize(width, 800));
        if (!host->screen())
            return host;
        if (!QTest::qWaitForWindowExposed(&host->window()))
            return host;
        tap(*host, findItem(host->screen(), width < 1100 ? "bottomNavItem1" : "railItem1"));
        waitFor([&] { return findItem(host->screen(), "UpcomingContentUI") != nullptr; });
        return host;
    }
    static QStringList rowTitles(QQuickItem *root)
    {
        QStringList titles;
        for (QQuickItem *row : visibleItems(root, "liveClassRow"))
            titles << row->property("text").toString();
        return titles;
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        UrlLauncher::setOpenerForTests([](const QString &url) {
            g_opened << url;
            return true;
        });
        QVERIFY(startDemo(m_server, m_env));
        auto channel = std::make_unique<ScriptedChannel>();
        channel->calls = &m_calls;
        channel->replies = &m_replies;
        channel->events = &m_events;
        ZoomMeetingSdkPlatform::setInstance(std::make_unique<ZoomMeetingSdkChannel>(std::move(channel)));

        QVERIFY(signInToDemo("student"));
    }
    void cleanupTestCase() { ZoomMeetingSdkPlatform::setInstance(nullptr); }

    // The classes of the window around now, soonest first, each with its window in local time.
    void remindersListsUpcomingClasses()
    {
        for (const int width : {649, 1400}) {
            auto host = openReminders(width);
            QVERIFY2(host->screen(), qPrintable(host->error()));
            QVERIFY(waitFor([&] { return !visibleItems(host->screen(), "liveClassRow").isEmpty(); }));
            QCOMPARE(rowTitles(host->screen()),
                     (QStringList{"Live Q&A: linear equations", "Algebra workshop", "Office hours", "Lab briefing"}));
            const QRegularExpression window(
                R"(^\d\d-[A-Z][a-z]{2}-\d\d \d\d:\d\d[AP]M - \d\d-[A-Z][a-z]{2}-\d\d \d\d:\d\d[AP]M$)");
            for (QQuickItem *row : visibleItems(host->screen(), "liveClassRow"))
                QVERIFY(window.match(findItem(row, "liveClassDetail")->property("text").toString()).hasMatch());
            shoot(*host, QString("reminders-%1").arg(width));
        }
    }

    // A class without the SDK opens its joining address through the desktop.
    void joinByAddress()
    {
        auto host = openReminders(649);
        QVERIFY(waitFor([&] { return rowTitles(host->screen()).size() == 4; }));
        runEventsFor(500); // the destination's entrance
        QQuickItem *office =
            visibleItems(host->screen(), "liveClassRow")[rowTitles(host->screen()).indexOf("Office hours")];
        g_opened.clear();
        tap(*host, office);
        QVERIFY(waitFor([&] { return !g_opened.isEmpty(); }));
        QCOMPARE(g_opened, QStringList{m_server->baseUrl() + "/pages/meeting/5204"});
    }

    // On Android the SDK class sends the join over the meeting channel, and the backend records
    // the student's attendance.
    void androidJoinRecordsAttendance()
    {
        AppConfig config = AppConfig::current();
        config.platform = "android";
        AppConfig::setCurrent(config);
        const qsizetype before = m_server->data().attendance.size();
        m_calls.clear();

        auto *item = new LiveClassItem;
        item->setContent(ContentModel::fromJson({{"id", "5106"}, {"type", "LiveClass"}, {"title", "Live Q&A"}}));
        QTRY_VERIFY(item->findChild<AuthState *>()->user()); // the row's own store reads the signed-in user
        awaitTask(item->performAction());
        QVERIFY(waitFor([&] { return m_server->data().attendance.size() == before + 1; }));
        delete item;
        config.platform = "linux";
        AppConfig::setCurrent(config);

        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls[0].first, QString("joinMeeting"));
        const Json &join = m_calls[0].second;
        QCOMPARE(join.value("meetingId", ""), std::string("84512345678"));
        QCOMPARE(join.value("meetingPassword", ""), std::string("registrant-pass"));
        QCOMPARE(join.value("webinarToken", ""), std::string("webinar-token-1"));
        QCOMPARE(join.value("displayName", ""), std::string("Maya Patel"));
        const Json &record = m_server->data().attendance.last();
        QCOMPARE(record.value("contentID", ""), std::string("5106"));
        QVERIFY(!record.value("userID", "").empty());
    }

    // With the backend stopped Reminders says so, and "Retry" brings the list once it is back.
    void remindersWhileTheBackendIsDown()
    {
        // My Courses, shown first from its cached list, cannot fetch the course pictures now; the
        // image element reports each as an engine warning.
        const QmlWarningRule::Expected failedPictures(QStringLiteral("QML QQuickImage: "));
        m_server->pause();
        auto host = openReminders(649);
        QVERIFY2(host->screen(), qPrintable(host->error()));
        QQuickItem *failed = findItem(host->screen(), "ConnectionFailedUI");
        QVERIFY(failed);
        QVERIFY(waitFor([&] { return failed->isVisible(); }, 10000));
        shoot(*host, "reminders-failed");
        QVERIFY(m_server->resume());
        tap(*host, findItem(failed, "retryButton"));
        QVERIFY(waitFor([&] { return !visibleItems(host->screen(), "liveClassRow").isEmpty(); }));
        QVERIFY(!failed->isVisible());
    }
};

LMS_QUICK_TEST_MAIN(TestE2ELiveClass)
#include "tst_e2e_live_class.moc"
