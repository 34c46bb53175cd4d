#include "content/study_material_item.h"
#include "demo_session.h"
#include "net/material_downloader.h"
#include "net/offline_files.h"
#include "services/content.service.h"
#include "store/saved_materials.h"
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

// The demo's 50 MB course pack saved for offline reading as the student would: the backend stops
// part-way and comes back, the download goes on from where it stopped, the saved file opens with
// the backend stopped after a restart of the app, and sign-out removes it.
class TestE2ESavedMaterials : public QObject
{
    Q_OBJECT

    std::unique_ptr<demo::DemoServer> m_server;
    std::unique_ptr<TestEnv> m_env;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(startDemo(m_server, m_env));
        OfflineFiles::setRootForTests(m_dir.filePath("saved"));
        QVERIFY(signInToDemo("student"));
    }

    void savesThroughAStoppedBackend()
    {
        const std::optional<ContentModel> content = awaitTask(ContentService::getContentByID(5304));
        QVERIFY(content);
        const StudyMaterial material = StudyMaterial::fromContent(*content);
        QVERIFY(material.allowDownload);

        SavedMaterials *saved = StoreRegistry::instance().savedMaterials();
        QVERIFY(saved->isActive());
        saved->downloader()->setRetryDelayMs(50);
        QSignalSpy cut(saved->downloader(), &MaterialDownloader::interrupted);
        QVERIFY(saved->save("5304", "pv-101", "Algebra Foundations", "Course pack (50 MB)", material.source,
                            material.allowDownload, material.type));
        // The backend stops the moment a fifth of the file has come, whatever the machine's pace.
        auto stopped = std::make_shared<bool>(false);
        connect(saved, &SavedMaterials::progressChanged, this, [this, saved, stopped](const QString &id) {
            if (!*stopped && id == "5304" && saved->progress(id) > 0.2) {
                *stopped = true;
                m_server->pause();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(*stopped, 60000);
        QTRY_VERIFY(!cut.isEmpty());
        QCOMPARE(saved->state("5304"), int(SavedMaterials::Queued));
        QCOMPARE(saved->message("5304"), QString("Waiting for the network…"));
        QVERIFY(m_server->resume());
        QTRY_COMPARE_WITH_TIMEOUT(saved->state("5304"), int(SavedMaterials::Saved), 60000);

        const qint64 size = saved->totalBytes();
        QVERIFY(size > 50 * 1024 * 1024);
        QVERIFY2(saved->downloader()->bytesReceived() <= qint64(1.1 * double(size)),
                 qPrintable(QString::number(saved->downloader()->bytesReceived())));
        QCOMPARE(QFileInfo(saved->localFile("5304")).size(), size);

        // The app starts again with the backend stopped: the saved file is there.
        m_server->pause();
        SavedMaterials again;
        again.setStudent(saved->student());
        QVERIFY(again.isSaved("5304"));
        const QString path = again.localFile("5304");
        QCOMPARE(QFileInfo(path).size(), size);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5).startsWith("%PDF-"));
        file.close();
        QVERIFY(m_server->resume());

        awaitTask(StoreRegistry::instance().authState()->logout(AuthState::SessionEnd::SignedOut));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(OfflineFiles::root()));
    }
};

QTEST_GUILESS_MAIN(TestE2ESavedMaterials)
#include "tst_e2e_saved_materials.moc"
