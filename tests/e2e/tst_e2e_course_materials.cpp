/*
 * Performs the action of a content row and checks the page that the row asks the navigator to
 * open. The helper opened() catches the push request and builds the page in a ScreenHost, and
 * loadedAddress() then waits for its web view and returns the address for comparison. The server,
 * the sign-in and the app configuration are set up once and shared, so a test that changes the
 * platform has to put it back.
 */
#include "content/exam_item.h"
#include "content/study_material_item.h"
#include "demo_session.h"
#include "net/document_cache.h"
#include "qml_warning_rule.h"
#include "router/navigator.h"
#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

// Study materials and exams against the demo backend, as a student opens them: on Linux each
// material and each exam action loads its page in the web view; as on Android, a PDF opens in
// the in-app PDF viewer and a missing one shows the error. With LMS_SCREENSHOT_DIR set, each
// page is saved there.
class TestE2ECourseMaterials : public QObject
{
    Q_OBJECT

    std::unique_ptr<demo::DemoServer> m_server;
    std::unique_ptr<TestEnv> m_env;
    // The folder is deleted along with this object, so documents cached in one run are not found
    // by the next.
    QTemporaryDir m_cache;

    void setPlatform(const QString &platform)
    {
        // Works on a copy of the current configuration and changes one value, so the viewer
        // addresses set in initTestCase are kept.
        AppConfig config = AppConfig::current();
        config.platform = platform;
        AppConfig::setCurrent(config);
    }
    // The page a row's tap pushes, built as the navigator builds it.
    template <class Item, class Action> std::unique_ptr<ScreenHost> opened(const char *id, Action action)
    {
        // Stays null when the action pushes nothing, which callers check. If there were several
        // pushes, the last page would be kept.
        std::unique_ptr<ScreenHost> host;
        auto connection = QObject::connect(Navigator::instance(), &Navigator::pushRequested,
                                           [&](const QUrl &page, const QVariantMap &properties) {
                                               host = std::make_unique<ScreenHost>(page, properties, QSize(1000, 720));
                                           });
        Item item;
        // The row holds an id, a dummy type and a title, but no file address. An address seen
        // later in the viewer therefore can't have been copied from the row.
        item.setContent(ContentModel::fromJson({{"id", id}, {"type", "x"}, {"title", "Row"}}));
        // The item is a local variable, so the action has to finish before this function returns.
        awaitTask(action(item));
        // The handler writes to the local host, so it must be gone before the next push after this
        // function.
        QObject::disconnect(connection);
        return host;
    }
    // Waits for the page's web view to finish loading; its address.
    QString loadedAddress(ScreenHost &host)
    {
        QObject *view = nullptr;
        // The viewer property can be null at first, so the pointer is read again at each try. A
        // timeout returns an empty address, which fails the caller's comparison.
        if (!waitFor([&] { return (view = host.screen()->property("viewer").value<QObject *>()) != nullptr; }))
            return {};
        // Both conditions are needed: before a load starts, loading is already false, but the
        // progress is not yet 100.
        if (!waitFor(
                [&] { return view->property("loadProgress").toInt() == 100 && !view->property("loading").toBool(); },
                20000))
            return {};
        return view->property("url").toString();
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        QVERIFY(startDemo(m_server, m_env));
        // The server is running by now, so its address can stand in for both viewer services
        // before the first document is opened.
        AppConfig config = AppConfig::current();
        config.officeViewerUrl = m_server->baseUrl();
        config.pdfViewerUrl = m_server->baseUrl();
        AppConfig::setCurrent(config);
        DocumentCache::setFolderForTests(m_cache.path());
        QVERIFY(signInToDemo("student"));
    }

    void materialsOpenInTheWebView_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("title"); // of the loaded page
        // Qt Test calls data functions after initTestCase, so the server exists and its address
        // can be part of the expected values.
        const QString base = m_server->baseUrl();
        QTest::newRow("pdf") << QByteArray("5104") << base + "/media/handbook.pdf"
                             << "";
        // The expected address comes from the item class's own helper, so this row checks which
        // file reaches which viewer, not how the address is encoded.
        QTest::newRow("document") << QByteArray("5202")
                                  << StudyMaterialItem::viewerAddress(base, "/op/embed.aspx", "src",
                                                                      base + "/media/docs/syllabus.docx")
                                  << "Document viewer";
        QTest::newRow("web page") << QByteArray("5111") << base + "/pages/material/5111"
                                  << "Practice problems (web)";
        QTest::newRow("VSS") << QByteArray("5301") << base + "/pages/material/5301"
                             << "Reading list";
    }
    void materialsOpenInTheWebView()
    {
        QFETCH(QByteArray, id);
        QFETCH(QString, address);
        QFETCH(QString, title);
        auto host =
            opened<StudyMaterialItem>(id.constData(), [](StudyMaterialItem &item) { return item.performAction(); });
        // A null host means nothing was pushed, a null screen that the pushed page could not be
        // created.
        QVERIFY(host && host->screen());
        QCOMPARE(host->screen()->property("title").toString(), QString("Row"));
        // Both sides go through QUrl, so a mere difference in how the same address is written does
        // not fail the test.
        QCOMPARE(QUrl(loadedAddress(*host)), QUrl(address));
        if (!title.isEmpty())
            QVERIFY(
                host->screen()->property("viewer").value<QObject *>()->property("title").toString().contains(title));
        // The long wait is spent only when pictures are saved. An ordinary run passes 0.
        if (title.isEmpty())
            runEventsFor(qEnvironmentVariableIsSet("LMS_SCREENSHOT_DIR")
                             ? 3000
                             : 0); // the engine's PDF viewer draws its pages after the load
        shoot(*host, "material-" + QString::fromLatin1(id));
    }

    void examActionsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("mode");
        QTest::newRow("attempt") << ExamItem::kAttempt << "attempt";
        // The action and the mode in the address have different names: viewing results must load
        // /pages/exam/5105?mode=report.
        QTest::newRow("results") << ExamItem::kViewResults << "report";
    }
    void examActionsOpenTheirPages()
    {
        QFETCH(QString, action);
        QFETCH(QString, mode);
        auto host = opened<ExamItem>("5105", [&](ExamItem &item) { return item.performAction(action); });
        QVERIFY(host && host->screen());
        QCOMPARE(loadedAddress(*host), m_server->baseUrl() + "/pages/exam/5105?mode=" + mode);
        shoot(*host, "exam-" + mode);
    }

    // As on Android: the PDF in the in-app viewer, and the error for a file the server lacks.
    void androidPdfViewer()
    {
        // Set before the row is opened, since the platform decides whether a PDF goes to the web
        // view or to the in-app viewer.
        setPlatform("android");
        auto host = opened<StudyMaterialItem>("5104", [](StudyMaterialItem &item) { return item.performAction(); });
        QVERIFY(host && host->screen());
        QQuickItem *viewer = nullptr;
        QVERIFY(waitFor([&] { return (viewer = findItem(host->screen(), "pdfViewer")) != nullptr; }));
        // A page count above 0 shows that the document was read. The next wait is for a drawn
        // page, which the picture needs.
        QVERIFY(waitFor([&] { return viewer->property("pageCount").toInt() > 0; }));
        QVERIFY(waitFor([&] { return renderedPdfPage(viewer) != nullptr; }));
        shoot(*host, "material-android-pdf");

        // The push happens even though the file is missing, so the host must exist and the page
        // itself reports the error.
        auto missing = opened<StudyMaterialItem>("6103", [](StudyMaterialItem &item) { return item.performAction(); });
        QVERIFY(missing && missing->screen());
        // The item is looked up twice so that isVisible() is called only once it exists.
        QVERIFY(waitFor([&] {
            return findItem(missing->screen(), "pdfError") && findItem(missing->screen(), "pdfError")->isVisible();
        }));
        shoot(*missing, "material-android-missing");
        // The configuration is shared by the whole process, so a test run after this one would
        // otherwise still act as on Android.
        setPlatform("linux");
    }
};

LMS_WEB_ENGINE_TEST_MAIN(TestE2ECourseMaterials)
#include "tst_e2e_course_materials.moc"
