/*
 * Opens the viewer pages against a local fake server and checks which of three states the student
 * sees: loading, failure view or content. Before each test a new server, a new environment and a
 * reset navigator are set up; a test then registers its replies, opens a page through openViewer
 * or a ScreenHost and polls with waitFor, since loading is asynchronous. A page counts as loaded
 * when its title, page count or first video frame arrives. Retry tests change the server's answer
 * between the failure and the click, and compare request counts to prove that the server was asked
 * again.
 */
#include "accessibility.h"
#include "fake_backend.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "test_support.h"
#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {

// What the server sends in place of the material: a page the student must never see.
constexpr char kServerBody[] = "<body style=\"margin:0;background:#00ff00\"><h1>SERVER BODY</h1></body>";

// The body is a full green page whatever the status, so greenPixels can tell whether any of it
// reached the window.
FakeBackend::Reply failing(int status)
{
    FakeBackend::Reply reply = FakeBackend::html(kServerBody);
    reply.status = status;
    return reply;
}

QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter first and the writer second, which completes the PDF in
        // the buffer. Reading the data before that would give a truncated document.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(100, 100, "Page");
    }
    return buffer.data();
}

// A port on this machine where nothing listens.
QString refusedAddress(const QString &path)
{
    QTcpServer closed;
    // With no port given, the system picks a free one. It has to be read before close(), because a
    // server that is not listening reports port 0.
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    return QString("http://127.0.0.1:%1%2").arg(port).arg(path);
}

// How many pixels of the window are the server body's green.
int greenPixels(QQuickWindow &window)
{
    const QImage image = window.grabWindow();
    int n = 0;
    // Every fourth pixel in both directions is enough: an 800 by 600 image needs 30,000 samples
    // instead of 480,000, and a solid green area of 4 by 4 pixels or more is still hit. Only the
    // exact colour counts, so blended edges of text do not.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            n += image.pixelColor(x, y) == QColor(0, 255, 0);
    return n;
}

// With LMS_SCREENSHOT_DIR set, the window is saved there (LMS_SCREENSHOT_WIDTH wide).
QSize windowSize()
{
    // An unset or non-numeric variable reads as 0, which selects the default width of 800.
    const int width = qEnvironmentVariableIntValue("LMS_SCREENSHOT_WIDTH");
    return QSize(width > 0 ? width : 800, 600);
}

// The name is taken by value because replace() changes it in place. Each run of characters other
// than a-z and 0-9 becomes one dash: "study material, 404" is saved as "study-material-404.png".
// Capital letters are replaced too, so names are kept in lower case.
void shoot(QQuickWindow &window, QString name)
{
    const QString dir = qEnvironmentVariable("LMS_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    runEventsFor(300); // a frame of the busy indicator's turn
    window.grabWindow().save(dir + "/" + name.replace(QRegularExpression("[^a-z0-9]+"), "-") + ".png");
}

// An item counts as shown only if it exists and its parents are visible too, as isVisible() gives
// the effective state. A negated check therefore also passes for a page that has no such item.
bool shown(QQuickItem *root, const char *name)
{
    QQuickItem *item = findItem(root, name);
    return item && item->isVisible();
}
} // namespace

// The viewer pages in the real web engine, PDF viewer and media player: what the student sees
// when the material's address answers an HTTP error or cannot be reached, and while a video
// has not shown its first frame.
class TestViewerStates : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeBackend> backend;
    // Built from the backend's address, so it is created after the backend and destroyed before
    // it.
    std::unique_ptr<TestEnv> env;
    QTemporaryDir media;

    void setPlatform(const QString &platform)
    {
        // Assigning alone would construct the second environment while the first still exists; the
        // reset keeps it to one at a time.
        env.reset();
        env = std::make_unique<TestEnv>(backend->baseUrl(), platform);
    }

    // Maps a short page name to its route and to the argument name that route uses for the
    // address. Names other than "exam" and "video" open the study material page, with type "pdf"
    // for "pdf" and "web" for the rest. The caller has to keep the returned host for as long as it
    // uses items of the screen.
    std::unique_ptr<ScreenHost> openViewer(const QString &page, const QString &address)
    {
        if (page == "exam")
            return std::make_unique<ScreenHost>(Route::Exam, QVariantMap{{"redirectUrl", address}, {"title", "Exam"}},
                                                windowSize());
        if (page == "video")
            return std::make_unique<ScreenHost>(Route::WebviewVideoPlayer,
                                                QVariantMap{{"viewUrl", address}, {"title", "Video"}}, windowSize());
        const QString type = page == "pdf" ? "pdf" : "web";
        return std::make_unique<ScreenHost>(Route::StudyMaterial,
                                            QVariantMap{{"sourceUrl", address}, {"type", type}, {"title", "Material"}},
                                            windowSize());
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        // A two-second clip of the test pattern, as the in-app player's stream.
        QProcess ffmpeg;
        // Needs ffmpeg on the path. The clip has 20 frames (10 per second for 2 seconds) in a WebM
        // file, and it stays in the temporary directory for all tests of the class.
        ffmpeg.start("ffmpeg",
                     {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x90:rate=10", "-t", "2", "-c:v", "libvpx",
                      "-y", media.filePath("clip.webm")});
        // False as well when the program could not be started; a failure here keeps the test
        // functions from running without a clip.
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
    }
    void init()
    {
        // A new backend for each data row, so replies and recorded requests of the row before do
        // not count. It must exist before setPlatform, which reads its address.
        backend = std::make_unique<FakeBackend>();
        setPlatform("linux");
        // The navigator is a single shared instance, so its stack is put back to one known page
        // that Back can return to.
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
    }
    void cleanup()
    {
        env.reset();
        backend.reset();
    }

    // A main document that answers an HTTP error, or cannot be reached, shows the app's failure
    // view over the page: the message, "Retry" by its accessible name, and nothing of what the
    // server sent. The PDF viewer of Android shows its own message in the same view.
    void failureView_data()
    {
        // The loop gives five rows for each of three statuses, and three single rows follow, 18 in
        // all. The message also depends on the platform: the Android rows expect the PDF viewer's
        // text, the desktop rows the web page's, even for a PDF.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("status"); // 0: nothing listens, -1: the connection closes unanswered
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("envelope"); // the backend's error envelope in place of a page
        const QString web = "This page could not be loaded.";
        const QString pdf = "Error reading file.";
        for (const int status : {404, 500, 0}) {
            // Status 0 has no HTTP number to show, so its rows are named "refused", as in "exam,
            // refused".
            const QByteArray name = status ? QByteArray::number(status) : QByteArray("refused");
            QTest::newRow("study material, " + name) << "material"
                                                     << "linux" << status << web << false;
            QTest::newRow("exam, " + name) << "exam"
                                           << "linux" << status << web << false;
            QTest::newRow("web video, " + name) << "video"
                                                << "linux" << status << web << false;
            QTest::newRow("pdf on the desktop, " + name) << "pdf"
                                                         << "linux" << status << web << false;
            QTest::newRow("pdf viewer, " + name) << "pdf"
                                                 << "android" << status << pdf << false;
        }
        QTest::newRow("pdf on the desktop, 404 envelope") << "pdf"
                                                          << "linux" << 404 << web << true;
        QTest::newRow("exam, 404 envelope") << "exam"
                                            << "linux" << 404 << web << true;
        QTest::newRow("study material, connection dropped") << "material"
                                                            << "linux" << -1 << web << false;
    }
    void failureView()
    {
        QFETCH(QString, page);
        QFETCH(QString, platform);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, envelope);
        // init() has already set up "linux"; the row's platform has to be in place before the
        // screen is created.
        setPlatform(platform);
        // The envelope is chosen first, then a negative status for the dropped connection, then
        // the green page. With status 0 the reply registered here is not asked for, because the
        // address below leads to a closed port instead.
        backend->on("GET", "/material",
                    envelope         ? FakeBackend::error(status, "1004", "No media file x.pdf.")
                        : status < 0 ? FakeBackend::dropped()
                                     : failing(status));
        const QString address = status ? backend->baseUrl() + "/material" : refusedAddress("/material");
        auto host = openViewer(page, address);
        QVERIFY2(host->screen(), qPrintable(host->error()));
        // The window has to be on screen before its content is grabbed further down.
        QVERIFY(QTest::qWaitForWindowExposed(&host->window()));

        const char *viewName = platform == "android" ? "pdfError" : "webPageError";
        QQuickItem *failure = nullptr;
        // The lambda also stores the item it finds, so failure is set once the wait succeeds.
        // Visibility is part of the condition because the view may exist while still hidden. The
        // long limit leaves time for the web engine to start.
        QVERIFY(waitFor([&] { return (failure = findItem(host->screen(), viewName)) && failure->isVisible(); }, 30000));
        QQuickItem *text = findItem(failure, platform == "android" ? "pdfErrorText" : "webPageErrorText");
        QCOMPARE(text->property("text").toString(), message);
        QVERIFY(text->isVisible());
        // Searched inside the failure view, because the same button name is used in the web, PDF
        // and player failure views.
        QQuickItem *retry = findItem(failure, "retryButton");
        QVERIFY(retry && retry->isVisible());
        QCOMPARE(retry->property("text").toString(), QString("Retry"));
        QCOMPARE(accessibleRole(retry), QAccessible::Button);
        QCOMPARE(accessibleName(retry), QString("Retry"));
        // The accessible name of the text is the message itself, so a screen reader announces what
        // is displayed.
        QCOMPARE(accessibleName(text), message);
        // It covers the whole viewer, and the server's page does not show through.
        const QRectF covered = failure->mapRectToScene(failure->boundingRect());
        // The failure view is a child of the viewer area it has to cover. Both rectangles are
        // mapped to scene coordinates so that they can be compared.
        QQuickItem *viewer = failure->parentItem();
        QVERIFY(covered.contains(viewer->mapRectToScene(viewer->boundingRect())));
        // A page that paints late gets half a second to appear before the window is searched for
        // green.
        runEventsFor(500);
        QCOMPARE(greenPixels(host->window()), 0);
        shoot(host->window(), QTest::currentDataTag());
        // Matters for the web video page, where the loading indicator must have given way to the
        // failure view.
        QVERIFY(!shown(host->screen(), "videoPageLoading"));
    }

    // "Retry" asks again, and what then comes is shown.
    void retryShowsThePage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("platform");
        QTest::newRow("study material") << "material"
                                        << "linux";
        QTest::newRow("exam") << "exam"
                              << "linux";
        QTest::newRow("pdf viewer") << "pdf"
                                    << "android";
    }
    void retryShowsThePage()
    {
        QFETCH(QString, page);
        QFETCH(QString, platform);
        setPlatform(platform);
        // The handler below captures this by reference, so setting it to true changes the server's
        // answer without registering a new one.
        bool up = false;
        const QByteArray pdf = onePagePdf();
        backend->on("GET", "/material", [&](const FakeBackend::Request &) {
            if (!up)
                return failing(500);
            if (page == "pdf") {
                FakeBackend::Reply reply;
                reply.body = pdf;
                reply.headers = {{"Content-Type", "application/pdf"}};
                return reply;
            }
            // The title is what the test later reads from the web view to know that this page, and
            // not the failed one, was loaded.
            return FakeBackend::html("<head><title>The material</title></head><body>Text</body>");
        });
        auto host = openViewer(page, backend->baseUrl() + "/material");
        QVERIFY2(host->screen(), qPrintable(host->error()));
        const char *viewName = platform == "android" ? "pdfError" : "webPageError";
        QVERIFY(waitFor([&] { return shown(host->screen(), viewName); }, 30000));

        // Switched only after the failure view has appeared, so the first load is certain to have
        // failed.
        up = true;
        // Counted before the click: the page may have asked more than once already, so only a
        // higher number proves a new request.
        const qsizetype asked = backend->requestsTo("/material").size();
        QQuickItem *retry = findItem(findItem(host->screen(), viewName), "retryButton");
        // Emits the button's signal by name, without a mouse event, so the result does not depend
        // on the button's position. The call returns false if there is no such signal.
        QVERIFY(QMetaObject::invokeMethod(retry, "clicked"));
        QVERIFY(waitFor([&] { return backend->requestsTo("/material").size() > asked; }, 30000));
        if (platform == "android") {
            QQuickItem *viewer = findItem(host->screen(), "pdfViewer");
            // One page is what onePagePdf draws, so this count shows that the PDF was received and
            // parsed.
            QVERIFY(waitFor([&] { return viewer->property("pageCount").toInt() == 1; }));
            QVERIFY(shown(viewer, "pdfPages"));
        } else {
            // The web pages have no page count; the screen hands out its web view through a
            // property, and the view's title changes once the document is read.
            QObject *view = host->screen()->property("viewer").value<QObject *>();
            QVERIFY(waitFor([&] { return view->property("title").toString() == "The material"; }, 30000));
        }
        QVERIFY(!shown(host->screen(), viewName));
    }

    // Back stays on the bar above the failure view and leaves the page.
    void backLeavesTheFailedPage()
    {
        backend->on("GET", "/material", failing(404));
        // Puts the study material on top of the MyCourses page left by init(), so that Back has
        // somewhere to return to. The screen itself is hosted separately on the next line.
        Navigator::instance()->pushNamed(Route::StudyMaterial,
                                         QVariantMap{{"sourceUrl", backend->baseUrl() + "/material"}, {"type", "web"}});
        auto host = openViewer("material", backend->baseUrl() + "/material");
        QVERIFY(waitFor([&] { return shown(host->screen(), "webPageError"); }, 30000));
        QQuickItem *back = findItem(host->screen(), "backButton");
        QVERIFY(back && back->isVisible());
        QCOMPARE(accessibleName(back), QString("Back"));
        QVERIFY(QMetaObject::invokeMethod(back, "clicked"));
        // Leaving the page is read from the navigator's current entry, as the hosted screen is
        // held by the test.
        QCOMPARE(Navigator::instance()->currentScreen(), QString("MyCourses"));
    }

    // A picture or script of the page that fails is no failure of the page.
    void subresourceErrorsDoNotCount()
    {
        // The page itself succeeds, while its script and first picture have no reply registered
        // and the second picture answers 500.
        backend->on("GET", "/material",
                    FakeBackend::html("<head><title>Shown</title><script src=\"/missing.js\"></script></head>"
                                      "<body><img src=\"/missing.png\"><img src=\"/broken.png\"></body>"));
        backend->on("GET", "/broken.png", failing(500));
        auto host = openViewer("material", backend->baseUrl() + "/material");
        QObject *view = nullptr;
        QVERIFY(waitFor([&] { return (view = host->screen()->property("viewer").value<QObject *>()) != nullptr; }));
        QVERIFY(waitFor([&] { return view->property("title").toString() == "Shown"; }, 30000));
        // Without this wait the check below could run before the failing picture was even
        // requested, and would pass without testing anything. The pause after it gives an error
        // time to reach the screen.
        QVERIFY(waitFor([&] { return !backend->requestsTo("/broken.png").isEmpty(); }));
        runEventsFor(500);
        QVERIFY(!shown(host->screen(), "webPageError"));
    }

    // The web video page shows the shared loading indicator while its page is on the way.
    void webVideoLoading()
    {
        FakeBackend::Reply slow = FakeBackend::html("<head><title>Player</title></head><body>video</body>");
        // Long enough for the indicator to be seen, as an immediate answer could finish loading
        // before the first check.
        slow.delayMs = 2500;
        backend->on("GET", "/player", slow);
        auto host = openViewer("video", backend->baseUrl() + "/player");
        QVERIFY2(host->screen(), qPrintable(host->error()));
        QVERIFY(waitFor([&] { return shown(host->screen(), "videoPageLoading"); }));
        QQuickItem *loading = findItem(host->screen(), "videoPageLoading");
        // A visible container is not enough: the busy indicator inside it must be visible as well,
        // and it is found by its class name because it is not looked up by an item name.
        QVERIFY(waitFor([&] {
            return findByClass(loading, "QQuickBusyIndicator", [](QQuickItem *i) { return i->isVisible(); }) != nullptr;
        }));
        QObject *view = host->screen()->property("view").value<QObject *>();
        QVERIFY(waitFor([&] { return view->property("title").toString() == "Player"; }, 30000));
        // The title can arrive slightly before loading ends, so the indicator is given time to go
        // away.
        QVERIFY(waitFor([&] { return !loading->isVisible(); }));
    }

    // The in-app player shows the loading indicator until the stream's first frame, and the
    // failure view with "Retry" for a stream that cannot play.
    void inAppPlayerStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("delayMs");
        // The two-second delay holds the stream back so that the loading state can be observed;
        // the error rows answer at once.
        QTest::newRow("slow stream") << 200 << 2000;
        QTest::newRow("404") << 404 << 0;
        QTest::newRow("500") << 500 << 0;
    }
    void inAppPlayerStates()
    {
        QFETCH(int, status);
        QFETCH(int, delayMs);
        QFile clip(media.filePath("clip.webm"));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        FakeBackend::Reply reply;
        reply.status = status;
        // The file is read here only in the row with status 200. The error rows leave the read
        // position at the start, so the later readAll() for the retry still returns the whole
        // clip.
        reply.body = status == 200 ? clip.readAll() : QByteArray(kServerBody);
        reply.headers = {{"Content-Type", status == 200 ? "video/webm" : "text/html"}};
        reply.delayMs = delayMs;
        backend->on("GET", "/stream.webm", reply);
        ScreenHost host(
            Route::InAppVideoPlayer,
            QVariantMap{{"streamUrl", backend->baseUrl() + "/stream.webm"}, {"watermarkText", "1_a@b.test"}},
            windowSize());
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QQuickItem *loading = findItem(host.screen(), "playerLoading");
        QQuickItem *failure = findItem(host.screen(), "playerError");
        QVERIFY(loading && failure);
        // The player is not necessarily a visual item, so it is looked up as a plain object by its
        // object name.
        QObject *player = host.screen()->findChild<QObject *>("mediaPlayer");
        // Used for the first play and again after a retry. The wait also ends when the failure
        // view appears, so a stream that fails does not use up the full 30 seconds.
        auto play = [&] {
            // Nothing plays by itself: the student presses play once the stream is there.
            QVERIFY(waitFor([&] { return !loading->isVisible() || failure->isVisible(); }, 30000));
            QVERIFY(QMetaObject::invokeMethod(findItem(host.screen(), "playButton"), "clicked"));
        };
        if (status == 200) {
            QVERIFY(waitFor([&] {
                return findByClass(loading, "QQuickBusyIndicator", [](QQuickItem *i) { return i->isVisible(); })
                    != nullptr;
            }));
            shoot(host.window(), "player loading");
            play();
            // A frame proves that a picture was decoded, and a position above 0 that playback
            // moves on; a still first frame alone would meet only the first condition.
            QVERIFY(waitFor([&] { return host.screen()->property("hasFrame").toBool(); }, 30000));
            QVERIFY(waitFor([&] { return player->property("position").toLongLong() > 0; }, 30000));
            QVERIFY(!loading->isVisible());
            QVERIFY(!failure->isVisible());
            // The slow stream ends here, as it has no failure to retry from.
            return;
        }
        QVERIFY(waitFor([&] { return failure->isVisible(); }, 30000));
        QVERIFY(!loading->isVisible());
        QCOMPARE(findItem(failure, "playerErrorText")->property("text").toString(),
                 QString("This video could not be played."));
        QQuickItem *retry = findItem(failure, "retryButton");
        QVERIFY(retry->isVisible());
        shoot(host.window(), QString("player ") + QTest::currentDataTag());
        // Retry asks for the stream again; now it plays.
        reply.status = 200;
        reply.body = clip.readAll();
        reply.headers = {{"Content-Type", "video/webm"}};
        // Has to come before the click, so that the request made by Retry already gets the clip.
        backend->on("GET", "/stream.webm", reply);
        const qsizetype asked = backend->requestsTo("/stream.webm").size();
        QVERIFY(QMetaObject::invokeMethod(retry, "clicked"));
        // The failure view has to be gone before play() is called, since its wait accepts a
        // visible failure view as an end and would press play too early.
        QVERIFY(waitFor([&] { return !failure->isVisible(); }));
        play();
        QVERIFY(waitFor([&] { return host.screen()->property("hasFrame").toBool(); }, 30000));
        QVERIFY(!failure->isVisible());
        QVERIFY(!loading->isVisible());
        // Shows that the playing video came from a new request and not from something kept from
        // the failed one.
        QVERIFY(backend->requestsTo("/stream.webm").size() > asked);
        QVERIFY(shown(host.screen(), "playerBack"));
    }
};

LMS_WEB_ENGINE_TEST_MAIN(TestViewerStates)
#include "tst_viewer_states.moc"
