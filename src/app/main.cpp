#include "app_translations.h"
#include "platform/credential_store.h"
#include "platform/instance_channel.h"
#include "platform/preference_store.h"
#include "platform/reminder_settings.h"
#include "router/navigator.h"
#include "shared_gl_context.h"
#include "store/store_registry.h"
#include "utils/app_config.h"
#include "web_engine_warm_up.h"
#include "window_tray.h"
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// --screenshot FILE [--after SECONDS]: saves the window once and quits (headless machines).
void scheduleScreenshot(QQmlApplicationEngine &engine, const QString &file, double afterSeconds)
{
    QTimer::singleShot(int(afterSeconds * 1000), &engine, [&engine, file] {
        auto *window =
            engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        const bool saved = window && window->grabWindow().save(file);
        std::fprintf(stderr, saved ? "Screenshot saved to %s\n" : "Could not save a screenshot to %s\n",
                     qPrintable(file));
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

bool showsCourses(const QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    if (item->objectName().startsWith(QLatin1String("courseCard_")) && item->width() > 0)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), showsCourses);
}

// --quit-after-courses-shown: prints "courses shown" and quits once a frame with course cards on
// My Courses is on screen (start-up timing). The scene is looked at before each frame is
// synchronised, so the frame that follows is the one that holds the cards.
void quitOnceCoursesShown(QQuickWindow *window)
{
    auto synced = std::make_shared<bool>(false);
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [window, synced] {
        *synced = *synced
            || (Navigator::instance()->currentScreen() == QLatin1String("MyCourses")
                && showsCourses(window->contentItem()));
    });
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [synced] {
            if (!*synced)
                return;
            std::fputs("courses shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}
} // namespace

int main(int argc, char *argv[])
{
    // 1. Make the toolkit ready before any other work.
    // The web engine needs OpenGL and shared GL contexts (made beside the first screen's load,
    // see SharedGlContext). The engine itself loads with the first web view, so start-up does
    // not pay for it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("quillbrook-lms");
    QGuiApplication::setOrganizationName("Quillbrook");
    QGuiApplication::setApplicationVersion(LMS_VERSION);
    const KeychainPreload keychainPreload;
    AppTranslations::install(app);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle("Material");

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"config", "Settings file.", "FILE", AppConfig::defaultConfigFile()});
    parser.addOption({"screenshot", "Save a picture of the window to FILE and quit.", "FILE"});
    parser.addOption({"after", "Seconds before the screenshot (default 3).", "SECONDS", "3"});
    parser.addOption({"quit-after-first-frame", "Quit once the first frame is on screen (start-up timing)."});
    parser.addOption({"quit-after-courses-shown", "Quit once My Courses shows its courses (start-up timing)."});
    parser.process(app);
    SharedGlContext sharedGlContext;

    QString error;
    const auto config = AppConfig::load(parser.value("config"), QProcessEnvironment::systemEnvironment(), &error);
    if (!config) {
        std::fprintf(stderr, "quillbrook-lms: %s\n", qPrintable(error));
        return 2;
    }
    AppConfig::setCurrent(*config);

    // Two instances would overwrite each other's preferences: the second one shows the running
    // one's window and stops at once.
    const QString dataFolder = QFileInfo(PreferenceStore::defaultFilePath()).absolutePath();
    PreferenceStore::makePrivateFolder(dataFolder);
    QLockFile instanceLock(QDir(dataFolder).filePath("instance.lock"));
    if (!instanceLock.tryLock(0)) {
        InstanceChannel::askRunningToShow(dataFolder);
        std::fprintf(stderr, "quillbrook-lms: already running for this user (%s is locked).\n",
                     qPrintable(instanceLock.fileName()));
        return 3;
    }

    // The session token's read from the credential store goes on beside the first screen's load.
    PreferenceStore::openAhead();

    // 2. The store registry (course and settings stores now, the others on first look-up).
    StoreRegistry::create();

    // 3. The root screen.
    QQmlApplicationEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl("qrc:/qt/qml/Quillbrook/Main.qml"));
    sharedGlContext.install();
    WebEngineWarmUp::enable(&engine);
    // Closing the window to the tray, and later starts showing it again.
    std::unique_ptr<WindowTray> tray;
    InstanceChannel instanceChannel(dataFolder);
    if (auto *window =
            engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QWindow *>(engine.rootObjects().first())) {
        tray = std::make_unique<WindowTray>(window, ReminderSettings::instance());
        QObject::connect(tray.get(), &WindowTray::quitRequested, &app, &QCoreApplication::quit);
        QObject::connect(&instanceChannel, &InstanceChannel::showRequested, tray.get(), &WindowTray::showWindow);
        instanceChannel.listen();
    }
    if (parser.isSet("quit-after-first-frame") && !engine.rootObjects().isEmpty()) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    if (parser.isSet("quit-after-courses-shown") && !engine.rootObjects().isEmpty())
        quitOnceCoursesShown(qobject_cast<QQuickWindow *>(engine.rootObjects().first()));
    if (parser.isSet("screenshot"))
        scheduleScreenshot(engine, parser.value("screenshot"), parser.value("after").toDouble());
    const int status = app.exec();
    // Settings are written on a worker thread: let the last saves reach the file.
    if (PreferenceStore *preferences = PreferenceStore::instanceIfReady())
        preferences->waitForSaves();
    return status;
}
