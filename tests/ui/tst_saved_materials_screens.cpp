/*
 * Drives the app's real QML screens against a fake backend and checks what a student sees when
 * saving, listing, opening and removing offline materials. Each test signs in as student u1,
 * usually saves files through the SavedMaterials store, waits for the copies to land, then taps
 * items in a ScreenHost and reads properties back by object name. One generated three-page PDF is
 * the content behind each served file, so expected sizes and page counts all derive from it.
 * Fixtures are rebuilt for each test, while the backend, its file routes and the PDF last for the
 * whole run.
 */
#include "components/toaster.h"
#include "components/url_launcher.h"
#include "fake_backend.h"
#include "models/content_model.h"
#include "net/offline_files.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "store/saved_materials.h"
#include "test_support.h"
#include "utils/address_policy.h"
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin has to be imported by name, or the linker may drop it and the
// module's types would not be found at run time.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
using ServedFile = FakeBackend::ServedFile;

// Global because the opener is installed as a plain function pointer, which cannot capture the
// test object.
QStringList g_launched;
// Stands in for the desktop opener: it records the address and reports success, so no application
// starts during the run.
bool recordLaunch(const QString &url)
{
    g_launched << url;
    return true;
}

// A PDF with one line of text on each page, as QPdfWriter writes it.
QByteArray makePdf(const QStringList &pageTexts)
{
    // The inner block matters: the painter is destroyed first, then the writer, and by then the
    // document's closing parts are in the buffer. Reading the buffer while they are alive could
    // give a truncated PDF.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(14);
        painter.setFont(font);
        for (int page = 0; page < pageTexts.size(); ++page) {
            // The writer starts with a page already open, so a new one is requested only from the
            // second text on. Three texts give three pages, which the viewer tests count.
            if (page > 0)
                writer.newPage();
            // The position is in the writer's device units, not points, and the y value is the
            // text's baseline.
            painter.drawText(300, 600, pageTexts[page]);
        }
    }
    return buffer.data();
}

// Gives nullptr both for an item that is missing and for one hidden by itself or by a parent, so a
// negated check accepts either case.
QQuickItem *shown(QQuickItem *root, const char *name)
{
    QQuickItem *item = findItem(root, name);
    return item && item->isVisible() ? item : nullptr;
}

// Clicks the item's centre in window coordinates: a 100 by 40 item at (10, 20) is clicked at (60,
// 40). The event goes to the window, so whatever lies on top there receives it. The item must not
// be null.
void tap(ScreenHost &host, QQuickItem *item)
{
    QTest::mouseClick(&host.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Keeps the order of the given list, which lets callers compare both the texts and their sequence
// on screen.
QStringList texts(const QList<QQuickItem *> &items)
{
    QStringList out;
    for (QQuickItem *item : items)
        out << item->property("text").toString();
    return out;
}

// Builds the model from JSON, the way content arrives from the service, so the parsing of the
// download flag is exercised as well.
ContentModel material(const QString &id, const QString &title, const Json &allowDownload, const QString &source)
{
    Json data = {{"Source", source.toStdString()}, {"Type", "pdf"}};
    // A null flag leaves the key out entirely; that is how the "absent" row tests a missing
    // setting instead of a false one.
    if (!allowDownload.is_null())
        data["AllowDownload"] = allowDownload;
    return ContentModel::fromJson(Json{{"id", id.toStdString()},
                                       {"title", title.toStdString()},
                                       {"type", "StudyMaterial"},
                                       {"externalService", {{"serviceProvider", "Internal"}}},
                                       {"data", data}});
}
} // namespace

// What the student sees of saving for offline: the row's action, the Downloads page, the saved
// files opening without the backend, and the PDF viewer's search and copy.
class TestSavedMaterialsScreens : public QObject
{
    Q_OBJECT

    FakeBackend backend;
    // Read by the two file routes on each request, so switching it in the middle of a test cuts
    // off the files from the next request on. init() puts it back to false.
    bool down = false;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QTemporaryDir> dir;
    // Built once in initTestCase(). Its byte count is the yardstick for saved sizes, the total and
    // the storage limit.
    QByteArray pdf;

    // Looked up on each call, so no pointer to the store is held across env->restartStores().
    SavedMaterials *saved() const { return StoreRegistry::instance().savedMaterials(); }
    QString fileUrl(const QString &name) const { return backend.baseUrl() + "/files/" + name; }
    // Needs env to exist. It waits for the authentication check to finish, then confirms that the
    // saved-materials store has switched to u1, since saved files belong to a student. A failed
    // check here leaves this helper but not the test that called it.
    void signIn()
    {
        env->signIn(R"({"id":"u1","firstName":"Ada"})");
        QVERIFY(awaitTask(StoreRegistry::instance().authState()->checkIsAuthenticated()));
        QCOMPARE(saved()->student(), QString("u1"));
    }
    // save() returning true does not mean the file has arrived, so this polls until each id is
    // reported as saved, for up to 20 seconds. The failure text shows the store's whole count
    // beside the number of ids awaited.
    void waitSaved(const QStringList &ids)
    {
        QVERIFY2(waitFor(
                     [&] {
                         return std::all_of(ids.begin(), ids.end(),
                                            [&](const QString &id) { return saved()->isSaved(id); });
                     },
                     20000),
                 qPrintable(QString("%1 of %2 saved").arg(saved()->count()).arg(ids.size())));
    }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that uses Qt Quick Controls is loaded; later
        // calls have no effect.
        QQuickStyle::setStyle("Material");
        pdf = makePdf({"Quillbrook offline reading", "The needle on page two", "A needle again"});
        // The handlers capture this and read down when a request comes in, so registering them
        // once serves the whole run.
        backend.on("GET", "/files/slow.pdf", [this](const FakeBackend::Request &request) {
            FakeBackend::Reply reply = down ? FakeBackend::dropped() : FakeBackend::serveFile(request, ServedFile{pdf});
            reply.delayMs = 400; // long enough to see the progress
            return reply;
        });
        // Same content without the delay, for tests that save many files or do not look at
        // progress.
        backend.on("GET", "/files/notes.pdf", [this](const FakeBackend::Request &request) {
            return down ? FakeBackend::dropped() : FakeBackend::serveFile(request, ServedFile{pdf});
        });
    }
    // Runs before each test and each data row. The storage root is moved into a new temporary
    // directory before signing in, so u1's files belong to this test alone. Toast history is
    // cleared because its host is a singleton that outlives a test.
    void init()
    {
        down = false;
        env = std::make_unique<TestEnv>(backend.baseUrl());
        dir = std::make_unique<QTemporaryDir>();
        OfflineFiles::setRootForTests(dir->filePath("saved"));
        ToastHost::instance()->clearHistory();
        signIn();
    }
    // The environment goes first, so what it holds is released before the directory and the files
    // in it are deleted.
    void cleanup()
    {
        env.reset();
        dir.reset();
    }

    // The row offers "Save for offline" only where the institution allows the download.
    void rowSaveActionByAllowDownload_data()
    {
        // The flag is carried as JSON text, because a bool column could not express the string
        // "TRUE" or a missing value. The rows pin the rule: true and the text TRUE offer the
        // button, while the text yes does not.
        QTest::addColumn<QByteArray>("allowDownload");
        QTest::addColumn<bool>("offered");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("text TRUE") << QByteArray("\"TRUE\"") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("text yes") << QByteArray("\"yes\"") << false;
        QTest::newRow("absent") << QByteArray("null") << false;
    }
    // Walks one row through its whole cycle: offered, saving, saved, removed and offered again.
    // Rows without permission end after the visibility checks.
    void rowSaveActionByAllowDownload()
    {
        QFETCH(QByteArray, allowDownload);
        QFETCH(bool, offered);
        ScreenHost host("content/StudyMaterialRow.qml", QSize(649, 64),
                        {{"content",
                          QVariant::fromValue(material("41", "Reading notes", parseJson(allowDownload.toStdString()),
                                                       fileUrl("slow.pdf")))},
                         {"courseId", "pv-1"},
                         {"courseTitle", "Algebra"}});
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QCOMPARE(bool(shown(host.screen(), "saveForOfflineButton")), offered);
        QVERIFY(!shown(host.screen(), "savedMark"));
        QVERIFY(!shown(host.screen(), "removeSavedButton"));
        if (!offered)
            return;

        // Tab reaches the button, named as it reads.
        QQuickItem *save = shown(host.screen(), "saveForOfflineButton");
        QCOMPARE(save->property("activeFocusOnTab").toBool(), true);
        QCOMPARE(save->property("text").toString(), QString("Save for offline"));
        tap(host, save);
        // The route's 400 ms delay keeps the transfer open long enough for this polling check to
        // catch the progress item.
        QTRY_VERIFY(shown(host.screen(), "saveProgress"));
        QVERIFY(!shown(host.screen(), "saveForOfflineButton"));
        // Two data rows get this far; pictures are taken for just one of them.
        if (QTest::currentDataTag() == QLatin1String("true"))
            shoot(host, "row-saving-649");
        QTRY_VERIFY_WITH_TIMEOUT(shown(host.screen(), "savedMark"), 20000);
        QVERIFY(!shown(host.screen(), "saveProgress"));
        if (QTest::currentDataTag() == QLatin1String("true")) {
            shoot(host, "row-saved-649");
            host.window().resize(1400, 64);
            // Resizing the window does not by itself resize the screen's root item, so both are
            // set before the wide picture.
            host.screen()->setSize(QSizeF(1400, 64));
            shoot(host, "row-saved-1400");
        }
        // The course fields come from the row's own properties, which shows that the row passes
        // them on to the store.
        const SavedMaterial kept = saved()->materials().value(0);
        QCOMPARE(kept.courseId, QString("pv-1"));
        QCOMPARE(kept.courseTitle, QString("Algebra"));
        QCOMPARE(kept.bytes, qint64(pdf.size()));

        tap(host, shown(host.screen(), "removeSavedButton"));
        QTRY_VERIFY(shown(host.screen(), "saveForOfflineButton"));
        QVERIFY(!shown(host.screen(), "savedMark"));
        QCOMPARE(saved()->count(), 0);
        // Looks at the disk as well as the store, because removing the entry must delete the PDF
        // too.
        QCOMPARE(filesUnder(OfflineFiles::root()).filter(".pdf").size(), 0);
    }

    // The Downloads page: rows by course with sizes and the total; remove one, a course's, all.
    void downloadsPage()
    {
        // All three entries use the same file, so one size string fits each row and the total is
        // three times the byte count.
        QVERIFY(saved()->save("1", "pv-1", "Algebra", "Notes one", fileUrl("notes.pdf"), true, "pdf"));
        QVERIFY(saved()->save("2", "pv-1", "Algebra", "Notes two", fileUrl("notes.pdf"), true, "pdf"));
        QVERIFY(saved()->save("3", "pv-2", "Biology", "Cells", fileUrl("notes.pdf"), true, "pdf"));
        waitSaved({"1", "2", "3"});
        // Formatted with the default locale, as the decimal separator differs between machines.
        // 15360 bytes read "15.0 KB".
        const QString size = QString("%1 KB").arg(QLocale().toString(pdf.size() / 1024.0, 'f', 1));

        ScreenHost host(Route::Downloads, {}, QSize(649, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        // The expected order also checks the grouping: both Algebra titles come before the Biology
        // one.
        QTRY_COMPARE(texts(visibleItems(host.screen(), "downloadsRowTitle")),
                     QStringList({"Notes one", "Notes two", "Cells"}));
        QCOMPARE(texts(visibleItems(host.screen(), "downloadsRowSize")), QStringList({size, size, size}));
        QCOMPARE(texts(visibleItems(host.screen(), "downloadsCourseTitle")).size(), 2);
        QVERIFY(texts(visibleItems(host.screen(), "downloadsCourseTitle")).first().startsWith("Algebra · "));
        // The total is rounded after summing, not added up from rounded rows: three files of 1000
        // bytes show "1.0 KB" each but "2.9 KB" together.
        QCOMPARE(
            shown(host.screen(), "downloadsTotal")->property("text").toString(),
            QString("%1 of 2 GB used").arg(QString("%1 KB").arg(QLocale().toString(3 * pdf.size() / 1024.0, 'f', 1))));
        QCOMPARE(shown(host.screen(), "downloadsLimit")->property("currentText").toString(), QString("2 GB"));
        shoot(host, "downloads-649");
        host.window().resize(1400, 800);
        host.screen()->setSize(QSizeF(1400, 800));
        shoot(host, "downloads-1400");

        // The first row button belongs to "Notes one". Below, the last course button belongs to
        // Biology, so "Cells" goes and "Notes two" stays.
        tap(host, visibleItems(host.screen(), "removeRowButton").first());
        QTRY_COMPARE(texts(visibleItems(host.screen(), "downloadsRowTitle")), QStringList({"Notes two", "Cells"}));
        tap(host, visibleItems(host.screen(), "removeCourseButton").last());
        QTRY_COMPARE(texts(visibleItems(host.screen(), "downloadsRowTitle")), QStringList({"Notes two"}));

        tap(host, shown(host.screen(), "removeAllButton"));
        // A popup is a QObject and not an item, so it is found through findChild. Its visible
        // content sits in the window's overlay, which is why the text is searched from the
        // window's content item.
        QObject *confirm = host.screen()->findChild<QObject *>("confirmRemoveAll");
        QTRY_VERIFY(confirm->property("opened").toBool());
        QVERIFY(findItem(host.window().contentItem(), "confirmRemoveAllText")->isVisible());
        QCOMPARE(saved()->count(), 1); // nothing goes before the answer
        // Accepts the dialog through its method, so the test does not depend on where the button
        // is drawn.
        QVERIFY(QMetaObject::invokeMethod(confirm, "accept"));
        QTRY_COMPARE(saved()->count(), 0);
        QTRY_VERIFY(waitFor([&] {
            return findByClass(host.screen(), "QQuickLabel", [](QQuickItem *i) {
                return i->isVisible() && i->property("text").toString().startsWith("No saved materials.");
            });
        }));
    }

    // What the limit removed is said on the page.
    void limitNotice()
    {
        QVERIFY(saved()->save("1", "pv-1", "Algebra", "Old notes", fileUrl("notes.pdf"), true, "pdf"));
        waitSaved({"1"});
        ScreenHost host(Route::Downloads, {}, QSize(1400, 800));
        QVERIFY(!shown(host.screen(), "removedNotice"));
        // Room for one and a half files: with 10000 bytes the limit is 15000, so the first file
        // still fits but two need 20000. Saving the second therefore pushes out the older one.
        saved()->setLimitBytes(pdf.size() + pdf.size() / 2);
        QVERIFY(saved()->save("2", "pv-1", "Algebra", "New notes", fileUrl("notes.pdf"), true, "pdf"));
        waitSaved({"2"});
        QTRY_VERIFY(shown(host.screen(), "removedNotice"));
        QCOMPARE(shown(host.screen(), "removedNoticeText")->property("text").toString(),
                 QString("The storage limit removed: Old notes"));
        QTRY_COMPARE(texts(visibleItems(host.screen(), "downloadsRowTitle")), QStringList({"New notes"}));
    }

    // 200 saved materials open with the backend gone, and again after a restart of the app.
    void twoHundredOpenOffline()
    {
        QStringList ids;
        for (int i = 0; i < 200; ++i) {
            ids << QString::number(1000 + i);
            QVERIFY(saved()->save(ids.last(), "pv-1", "Algebra", "Material " + ids.last(), fileUrl("notes.pdf"), true,
                                  "pdf"));
        }
        waitSaved(ids);
        // Set only after all 200 are saved; earlier, the remaining downloads would be dropped and
        // waitSaved() would time out.
        down = true;
        // The first pass reads through the stores that did the saving. The second restarts them
        // and signs in again, so the files must be found from what was kept on disk.
        for (int run = 0; run < 2; ++run) {
            if (run == 1) {
                env->restartStores();
                signIn();
            }
            // Each is the whole file as served (the viewer below opens one of them).
            int whole = 0;
            for (const QString &id : ids) {
                QFile file(saved()->localFile(id));
                // Adds one for each file that opens and matches byte for byte. Counting makes a
                // failure show how many were whole instead of stopping at the first bad one.
                whole += file.open(QIODevice::ReadOnly) && file.readAll() == pdf;
            }
            QCOMPARE(whole, 200);
        }
        // One of them through the screen: the saved PDF in the in-app viewer, without a request.
        backend.clearRequests();
        ScreenHost host(Route::StudyMaterial,
                        QVariantMap{{"localFile", saved()->localFile(ids.first())},
                                    {"contentId", ids.first()},
                                    {"type", "pdf"},
                                    {"title", "Material"}},
                        QSize(649, 800));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        // Three is the page count from makePdf(). Waiting for it also ensures the document has
        // loaded before the check for requests further down.
        QTRY_COMPARE(findItem(host.screen(), "pdfViewer")->property("pageCount").toInt(), 3);
        QVERIFY(shown(host.screen(), "savedMark"));
        QVERIFY(shown(host.screen(), "removeSavedButton"));
        QVERIFY(!shown(host.screen(), "saveForOfflineButton"));
        // The request log was cleared just before the screen was created, so anything in it would
        // come from opening this screen.
        QVERIFY(backend.requests().isEmpty());
    }

    // A saved office document opens with the desktop's application; the opener admits only the
    // saved types directly inside a student's folder.
    void savedDocumentOnDesktop_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("docx") << "docx" << true;
        QTest::newRow("odt") << "odt" << true;
        QTest::newRow("pdf opens in the app") << "pdf" << false;
    }
    // The served bytes are a PDF for each type; the type given to save() decides the saved file's
    // extension and how it opens.
    void savedDocumentOnDesktop()
    {
        QFETCH(QString, type);
        QFETCH(bool, desktop);
        // The list is global and shared by the data rows, so launches from an earlier row must not
        // be counted.
        g_launched.clear();
        UrlLauncher::setOpenerForTests(&recordLaunch);
        QVERIFY(saved()->save("7", "pv-1", "Algebra", "Syllabus", fileUrl("notes.pdf"), true, type));
        waitSaved({"7"});
        ScreenHost host("content/StudyMaterialRow.qml", QSize(649, 64),
                        {{"content", QVariant::fromValue(material("7", "Syllabus", true, fileUrl("notes.pdf")))}});
        tap(host, host.screen());
        if (desktop) {
            QTRY_COMPARE(g_launched.size(), 1);
            QVERIFY(g_launched.first().endsWith("." + type));
            QVERIFY(AddressPolicy::isOwnFile(QUrl(g_launched.first())));
        } else {
            // Waits for the navigation first, so that the check for no launch is made after the
            // tap has taken effect.
            QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("StudyMaterialContentView"));
            QVERIFY(g_launched.isEmpty());
            // The navigator is a singleton, so the pushed screen is taken off again for the tests
            // that follow.
            Navigator::instance()->pop();
        }
        // Opening a saved material must not ask the backend for its details.
        QVERIFY(backend.requestsTo("/content/7").isEmpty());

        // A file of the same type beside the students' folders, or of another type, stays refused.
        const QString path = saved()->localFile("7");
        // This copy lies directly in the storage root with an accepted extension, so its location
        // alone is the reason for refusal.
        const QString outside = QFileInfo(OfflineFiles::root()).absoluteFilePath() + "/loose." + type;
        QVERIFY(QFile::copy(path, outside));
        QVERIFY(!AddressPolicy::isOwnFile(QUrl::fromLocalFile(outside)));
        // Nor the same file in another student's folder: only the signed-in student's files open.
        const QString otherStudent = OfflineFiles::studentFolder("someone-else");
        QVERIFY(QDir().mkpath(otherStudent));
        const QString theirs = otherStudent + "/theirs." + type;
        QVERIFY(QFile::copy(path, theirs));
        QVERIFY(!AddressPolicy::isOwnFile(QUrl::fromLocalFile(theirs)));
        // The reverse case: the folder is the signed-in student's own, so only the extension can
        // cause the refusal.
        const QString script = QFileInfo(path).absolutePath() + "/run.sh";
        QVERIFY(QFile::copy(path, script));
        QVERIFY(!AddressPolicy::isOwnFile(QUrl::fromLocalFile(script)));
        UrlLauncher::setOpenerForTests(nullptr);
    }

    // A sign-out with saved files asks first and says they go; without any it signs out at once.
    void signOutConfirmation()
    {
        ScreenHost host("profile/ProfilePage.qml", QSize(649, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QVERIFY(saved()->save("1", "pv-1", "Algebra", "Notes", fileUrl("notes.pdf"), true, "pdf"));
        waitSaved({"1"});
        QQuickItem *logout = nullptr;
        // The assignment inside the check keeps the pointer once the row appears; the extra
        // parentheses mark it as intended.
        QTRY_VERIFY((logout = shown(host.screen(), "logoutRow")));
        tap(host, logout);
        QObject *confirm = host.screen()->findChild<QObject *>("signOutConfirmation");
        QTRY_VERIFY(confirm->property("opened").toBool());
        QCOMPARE(findItem(host.window().contentItem(), "signOutConfirmationText")->property("text").toString(),
                 QString("Signing out removes the materials saved for offline reading from this computer (1 saved)."));
        // The session must still be intact while the question is open; only accepting it ends the
        // session.
        QCOMPARE(StoreRegistry::instance().authState()->status(), QString("Authenticated"));
        QVERIFY(QMetaObject::invokeMethod(confirm, "accept"));
        QTRY_COMPARE(StoreRegistry::instance().authState()->status(), QString("Failed"));
        // Either result counts as removed: the storage root is gone, or it remains with no files
        // in it.
        QTRY_VERIFY(!QFileInfo::exists(OfflineFiles::root()) || filesUnder(OfflineFiles::root()).isEmpty());
    }

    // The PDF viewer: Ctrl+F searches the text, Enter goes to the next match, a drag selects
    // and Ctrl+C copies; Ctrl+plus and Ctrl+0 zoom.
    void pdfSearchCopyZoom()
    {
        const QString path = dir->filePath("reading.pdf");
        QFile file(path);
        // The write must cover the full length, and the file is closed afterwards so that buffered
        // bytes reach the disk before the viewer opens it.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
        file.close();
        ScreenHost host("content/StudyMaterialPdfViewer.qml", QSize(649, 800), {{"localFile", path}});
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QQuickItem *viewer = host.screen();
        QTRY_COMPARE(viewer->property("pageCount").toInt(), 3);
        QQuickItem *pages = shown(viewer, "pdfPages");
        QQuickItem *page = nullptr;
        // Waits for a page that is actually drawn, as the page count can be known before anything
        // is rendered.
        QTRY_VERIFY((page = renderedPdfPage(pages)));
        // Key presses and focus checks rely on an active window, and the page list needs focus
        // before the first shortcut is sent.
        host.window().requestActivate();
        pages->forceActiveFocus();

        QTest::keyClick(&host.window(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(shown(viewer, "pdfSearchField"));
        QTRY_VERIFY(shown(viewer, "pdfSearchField")->hasActiveFocus());
        typeText(&host.window(), "needle");
        // The word occurs once on page two and once on page three, so the first match moves the
        // view to "2 / 3" and Enter moves it to "3 / 3".
        QTRY_COMPARE(shown(viewer, "pdfSearchMatches")->property("text").toString(), QString("1 of 2"));
        QTRY_COMPARE(shown(viewer, "pdfPageNumber")->property("text").toString(), QString("2 / 3"));
        QTest::keyClick(&host.window(), Qt::Key_Return);
        QTRY_COMPARE(shown(viewer, "pdfSearchMatches")->property("text").toString(), QString("2 of 2"));
        QTRY_COMPARE(shown(viewer, "pdfPageNumber")->property("text").toString(), QString("3 / 3"));
        QTest::keyClick(&host.window(), Qt::Key_Escape);
        QTRY_VERIFY(!shown(viewer, "pdfSearchBar"));

        // Back on the first page.
        QMetaObject::invokeMethod(pages, "positionViewAtBeginning");
        // Frames count from zero, so 0 is the page that the label calls 1. The page is looked up
        // on each attempt because scrolling changes which one is drawn.
        QTRY_VERIFY((page = renderedPdfPage(pages)) && page->property("currentFrame").toInt() == 0);
        // Ctrl+A selects the text of the page in view, Ctrl+C copies it.
        QTest::keyClick(&host.window(), Qt::Key_A, Qt::ControlModifier);
        QTRY_VERIFY(viewer->property("selectedText").toString().contains("Quillbrook offline reading"));
        // The page holds a single line of text, hence a single selection mark.
        QCOMPARE(visibleItems(viewer, "pdfSelectionMark").size(), 1);
        // Emptied first, so text left from before cannot make the copy check pass.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&host.window(), Qt::Key_C, Qt::ControlModifier);
        QTRY_VERIFY(QGuiApplication::clipboard()->text().contains("Quillbrook offline reading"));

        const qreal width = pages->width();
        QTest::keyClick(&host.window(), Qt::Key_Plus, Qt::ControlModifier);
        QTRY_COMPARE(viewer->property("zoom").toReal(), 1.25);
        // The zoom property can change before the page is drawn again, so this waits for the new
        // width: 600 becomes 750. The page is fetched anew on each try, since zooming may replace
        // the item.
        QVERIFY(waitFor([&] {
            QQuickItem *drawn = renderedPdfPage(pages);
            return drawn && qFuzzyCompare(drawn->width(), width * 1.25);
        }));
        QTest::keyClick(&host.window(), Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE(viewer->property("zoom").toReal(), 1.0);
    }
};

// Supplies the program's entry point for the test class. The moc include after it is required
// because a class with Q_OBJECT is declared in a source file rather than a header.
LMS_QUICK_TEST_MAIN(TestSavedMaterialsScreens)
#include "tst_saved_materials_screens.moc"
