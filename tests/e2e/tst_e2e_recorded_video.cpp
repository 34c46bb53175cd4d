#include "content/recorded_video_item.h"
#include "demo_data.h"
#include "demo_session.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "router/route_generator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "test_support.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

// Recorded videos against the demo backend on Linux: a Premium video opens the in-app player
// with the demo's DASH stream, which plays for real under the watermark, and the played ranges
// reach the demo's logs address. With LMS_SCREENSHOT_DIR set, the playing player is saved there.
class TestE2ERecordedVideo : public QObject
{
    Q_OBJECT

    std::unique_ptr<demo::DemoServer> m_server;
    std::unique_ptr<TestEnv> m_env;

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        QVERIFY(startDemo(m_server, m_env));
        QVERIFY(signInToDemo("student"));
    }

    // The Premium row asks for the stream addresses and opens the player with the DASH master.
    void premiumOpensThePlayer()
    {
        QVariantMap opened;
        auto connection = QObject::connect(Navigator::instance(), &Navigator::pushRequested,
                                           [&](const QUrl &, const QVariantMap &properties) { opened = properties; });
        RecordedVideoItem item;
        item.setContent(ContentModel::fromJson({{"id", "5102"}, {"type", "RecordedVideos"}}));
        awaitTask(item.performAction());
        QVERIFY(waitFor([&] { return Navigator::instance()->currentScreen() == "InAppVideoPlayer"; }));
        QObject::disconnect(connection);
        QCOMPARE(opened.value("streamUrl").toString(), m_server->baseUrl() + "/media/stream/dash/master.mpd");
        QVERIFY(opened.value("watermarkText").toString().endsWith("_student@quillbrook.test"));
        QCOMPARE(opened.value("videoData").toMap().value("playbackId").toString(), QString("pb-5102"));
    }

    // The player plays the demo stream; the backend receives the played ranges, the last one
    // when the video ends.
    void playsAndLogs()
    {
        const QString base = m_server->baseUrl();
        ScreenHost host(
            Route::InAppVideoPlayer,
            QVariantMap{
                {"streamUrl", base + "/media/stream/dash/master.mpd"},
                {"watermarkText", "1001_student@quillbrook.test"},
                {"videoData", QVariantMap{{"logsURL", base + "/content/5102/playbacklog"}, {"playbackId", "pb-5102"}}}},
            QSize(960, 600));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QObject *player = host.screen()->findChild<QObject *>("mediaPlayer");
        QVERIFY(player);
        runEventsFor(300);
        QCOMPARE(player->property("playbackState").toInt(), 0); // nothing plays by itself
        QVERIFY(QMetaObject::invokeMethod(findItem(host.screen(), "playButton"), "clicked"));
        QVERIFY(waitFor([&] { return player->property("position").toLongLong() > 1500; }, 20000));
        if (const QString dir = qEnvironmentVariable("LMS_SCREENSHOT_DIR"); !dir.isEmpty())
            QVERIFY(host.window().grabWindow().save(dir + "/in-app-player.png"));
        QVERIFY(waitFor([&] { return !m_server->data().playbackLogs.isEmpty(); }, 20000));
        const Json first = m_server->data().playbackLogs.first();
        QCOMPARE(first.value("playbackID", ""), std::string("pb-5102"));
        QCOMPARE(first.value("contentID", ""), std::string("5102"));
        QVERIFY(first["played"].is_array() && !first["played"].empty());
        QCOMPARE(first["played"][0][0].get<int>(), 0);
    }
};

LMS_QUICK_TEST_MAIN(TestE2ERecordedVideo)
#include "tst_e2e_recorded_video.moc"
