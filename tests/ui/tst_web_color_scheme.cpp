#include "fake_backend.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/settings.module.h"
#include "test_support.h"
#include "theme/theme.h"
#include <QGuiApplication>
#include <QProcess>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// The scheme the child run is asked to show (the web engine starts once per process, so each
// scheme is looked at in a process of its own).
constexpr char kSchemeVariable[] = "LMS_TEST_PAGE_SCHEME";

// The page names what it sees in its title: the scheme its media query matches and the
// background its own style sheet gives it for that scheme.
const QByteArray kPage = "<head><style>body { background: rgb(250, 250, 250); }"
                         "@media (prefers-color-scheme: dark) { body { background: rgb(20, 20, 20); } }</style>"
                         "</head><body><script>"
                         "document.title = (matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light')"
                         " + ' ' + getComputedStyle(document.body).backgroundColor;"
                         "</script></body>";
} // namespace

// The pages of course materials in the real web engine follow the theme: their
// `prefers-color-scheme` media query, and the viewer's own background around them.
class TestWebColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    void pageFollowsTheme_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("light theme") << "light";
        QTest::newRow("dark theme") << "dark";
    }
    void pageFollowsTheme()
    {
        QFETCH(QString, scheme);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kSchemeVariable, scheme);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"pageInScheme"});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    }

    // Run by pageFollowsTheme in a process of its own.
    void pageInScheme()
    {
        const QString scheme = qEnvironmentVariable(kSchemeVariable);
        if (scheme.isEmpty())
            QSKIP("runs in the process pageFollowsTheme starts");
        const bool dark = scheme == "dark";
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        SettingsState *settings = StoreRegistry::instance().settingsState();
        Theme::instance()->follow(settings);
        awaitTask(settings->switchToDarkTheme(dark));
        QVERIFY(waitFor([&] { return Theme::instance()->dark() == dark; }));
        backend.on("GET", "/pages/page", FakeBackend::html(kPage));

        ScreenHost host("content/ExamContentView.qml", QSize(800, 600),
                        QVariantMap{{"redirectUrl", backend.baseUrl() + "/pages/page"}, {"title", "Exam"}});
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QObject *view = nullptr;
        QVERIFY(waitFor([&] { return (view = host.screen()->property("viewer").value<QObject *>()) != nullptr; }));
        QVERIFY(waitFor([&] { return view->property("title").toString().contains("rgb("); }, 30000));
        QCOMPARE(view->property("title").toString(),
                 dark ? QString("dark rgb(20, 20, 20)") : QString("light rgb(250, 250, 250)"));
        QCOMPARE(view->property("backgroundColor").value<QColor>(), Theme::instance()->background());

        // The viewer's own background follows a change of theme at once.
        awaitTask(settings->switchToDarkTheme(!dark));
        QVERIFY(waitFor([&] { return Theme::instance()->dark() != dark; }));
        QCOMPARE(view->property("backgroundColor").value<QColor>(), Theme::instance()->background());
    }
};

LMS_WEB_ENGINE_TEST_MAIN(TestWebColorScheme)
#include "tst_web_color_scheme.moc"
