/*
 * Holds back the backend's answer, destroys the screen or content row that asked for it, and
 * checks that the connection is closed before the answer is due. Each test first waits until the
 * request has arrived, since there is nothing to abort before that. A common check then looks for
 * traces in the toasts, dialogs, navigation and log. One backend serves the whole run, while the
 * environment and the log capture are made anew for each test.
 */
#include "components/dialog_host.h"
#include "components/toaster.h"
#include "content/exam_item.h"
#include "content/live_class_item.h"
#include "content/recorded_video_item.h"
#include "content/study_material_item.h"
#include "debug_log.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "test_support.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Pulls the statically linked QML module into the test program; without such a reference the
// linker may drop it and its types would not be registered.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// Late enough that only an abort ends the request while the test waits.
constexpr int kLateMs = 10000;

FakeBackend::Reply late(const QByteArray &payload = "{}")
{
    FakeBackend::Reply reply = FakeBackend::payload(payload);
    reply.delayMs = kLateMs;
    return reply;
}

// The id has to match the "/content/21" that losingAContentRow() delays.
ContentModel row(const char *type)
{
    return ContentModel::fromJson({{"id", "21"}, {"type", type}, {"title", "Row"}});
}
} // namespace

// Closing a screen, or losing a content row, while its request travels: the request is aborted
// (the backend sees its connection close unanswered), nothing crashes, and nothing of the gone
// screen shows afterwards (no toast, dialog, navigation or failure in the log).
class TestClosingMidRequest : public QObject
{
    Q_OBJECT

    FakeBackend backend;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<DebugLogCapture> log;

    // Compares the whole path, so a closed "/support/ticket/service" does not count for
    // "/support/ticket".
    bool closedUnanswered(const QString &path) const
    {
        for (const FakeBackend::Request &r : backend.closedUnanswered())
            if (r.path == path)
                return true;
        return false;
    }
    void expectNothingAfterwards()
    {
        // An absence cannot be waited for, so late effects get a fixed time to show up. The
        // histories and the screen stack are then compared with the state that init() left.
        runEventsFor(300);
        QCOMPARE(ToastHost::instance()->history(), QStringList());
        QVERIFY(DialogHost::instance()->history().isEmpty());
        QCOMPARE(Navigator::instance()->screens(), QStringList{"MyCourses"});
        QVERIFY2(!log->text().contains("Request abandoned"), qPrintable(log->text()));
        QVERIFY2(!log->text().contains("Connection failed"), qPrintable(log->text()));
    }

private slots:
    // Qt Quick Controls takes its style only before the first QML that imports it is loaded.
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        backend.clearRequests();
        env = std::make_unique<TestEnv>(backend.baseUrl());
        AppConfig config = AppConfig::current();
        // TestEnv sets 3000 ms, less than the 10000 ms delay, so a timeout could end the request
        // by itself. With 60000 ms neither the timeout nor the answer comes within the wait. This
        // has to follow the creation of TestEnv, which replaces the configuration.
        config.requestTimeoutMs = 60000;
        AppConfig::setCurrent(config);
        env->signIn(R"({"id":"u1","firstName":"Ada","lastName":"Lovelace"})");
        // Quick answers for side requests of the screens. They also replace a late answer that an
        // earlier data row left for the same path, as the backend is kept between tests.
        backend.on("GET", "/systemparameters", FakeBackend::payload("{}"));
        backend.on("GET", "/support/ticket", FakeBackend::payload("[]"));
        backend.on("GET", "/support/ticket/service", FakeBackend::payload("[]"));
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        // Cleared after the navigation, so nothing shown during set-up is counted against the
        // test.
        ToastHost::instance()->clearHistory();
        DialogHost::instance()->clearHistory();
        log = std::make_unique<DebugLogCapture>();
    }
    void cleanup()
    {
        log.reset();
        env.reset();
    }

    void closingAScreen_data()
    {
        QTest::addColumn<QString>("page"); // a route name, or a page's QML file
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("path"); // the request that is late
        QTest::newRow("my courses") << QString(Route::MyCourses) << QVariant() << "/user/me";
        QTest::newRow("course detail") << QString(Route::Course) << QVariant("pv-1") << "/productvariant/pv-1";
        QTest::newRow("devices") << QString(Route::DevicesList) << QVariant("devices") << "/devices";
        QTest::newRow("support tickets") << QString(Route::SupportTicket) << QVariant() << "/support/ticket";
        QTest::newRow("upcoming classes") << "content/UpcomingContentUI.qml" << QVariant() << "/content/upcoming";
        QTest::newRow("profile") << "profile/ProfilePage.qml" << QVariant() << "/systemparameters";
    }
    void closingAScreen()
    {
        QFETCH(QString, page);
        QFETCH(QVariant, argument);
        QFETCH(QString, path);
        // Set before the host is built, because loading the page is what sends the request.
        backend.on("GET", path, late());
        // A leading slash marks a route name, which is built with its argument; otherwise the text
        // is a QML file, loaded without one.
        auto host = page.startsWith('/') ? std::make_unique<ScreenHost>(page, argument, QSize(800, 800))
                                         : std::make_unique<ScreenHost>(page, QSize(800, 800));
        QVERIFY2(host->screen(), qPrintable(host->error()));
        QTRY_COMPARE(backend.requestsTo(path).size(), 1);

        // Destroys the screen, then its window, then the engine, while the answer is still
        // outstanding.
        host.reset();
        // The limit of 2000 ms is far below the 10000 ms delay, so a connection closed by then was
        // closed without an answer.
        QTRY_VERIFY_WITH_TIMEOUT(closedUnanswered(path), 2000);
        expectNothingAfterwards();
    }

    void losingAContentRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("study material") << "studymaterial";
        QTest::newRow("exam") << "exam";
        QTest::newRow("recorded video") << "recordedvideo";
        QTest::newRow("live class") << "liveclass";
    }
    void losingAContentRow()
    {
        QFETCH(QString, kind);
        backend.on("GET", "/content/21", late());
        // Held by the base type, so that the loading check and the deletion are the same for all
        // four kinds.
        ContentRowItem *item = nullptr;
        if (kind == "studymaterial") {
            auto *material = new StudyMaterialItem;
            material->setContent(row("studymaterial"));
            material->tap();
            item = material;
        } else if (kind == "exam") {
            auto *exam = new ExamItem;
            exam->setContent(row("exam"));
            // An exam row asks for its content after a choice, where the other kinds do so on a
            // tap.
            exam->choose(ExamItem::kAttempt);
            item = exam;
        } else if (kind == "recordedvideo") {
            auto *video = new RecordedVideoItem;
            video->setContent(row("RecordedVideo"));
            video->tap();
            item = video;
        } else {
            auto *live = new LiveClassItem;
            live->setContent(row("LiveClass"));
            live->tap();
            item = live;
        }
        QTRY_COMPARE(backend.requestsTo("/content/21").size(), 1);
        // Shows that the row is still waiting, so the deletion below really falls in the middle of
        // the request.
        QVERIFY(item->isLoading());

        // Deleted at once rather than with deleteLater(), so the row is gone before another event
        // is handled and a late callback would meet a destroyed object.
        delete item;
        QTRY_VERIFY_WITH_TIMEOUT(closedUnanswered("/content/21"), 2000);
        expectNothingAfterwards();
    }
};

LMS_QUICK_TEST_MAIN(TestClosingMidRequest)
#include "tst_closing_mid_request.moc"
