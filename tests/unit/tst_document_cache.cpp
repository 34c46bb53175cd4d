#include "fake_backend.h"
#include "net/document_cache.h"
#include "store/auth.module.h"
#include "test_support.h"
#include <QDirIterator>
#include <QFileInfo>
#include <QtTest>

namespace {
using Reply = FakeBackend::Reply;

Reply document(const QByteArray &body, int delayMs = 0)
{
    Reply reply{200, body, {{"Content-Type", "application/pdf"}}};
    reply.delayMs = delayMs;
    return reply;
}

std::optional<QString> fetch(const QString &url)
{
    return awaitTask(DocumentCache::fetch(url));
}

qint64 keptBytes(const QString &folder)
{
    qint64 total = 0;
    for (const QString &file : filesUnder(folder))
        total += QFileInfo(file).size();
    return total;
}

constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;
// QFile reports the user bits beside the owner bits; only the latter are compared.
constexpr QFile::Permissions kAllBits = kOwnerFolder | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
    | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
} // namespace

// The documents kept for the viewers: private to the user, bounded, least recently used first
// out, fetched only from allowed addresses, and gone at sign-out.
class TestDocumentCache : public QObject
{
    Q_OBJECT

    FakeBackend m_backend;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString folder() const { return m_dir->filePath("cache/documents"); }
    QString url(const QString &name) const { return m_backend.baseUrl() + "/files/" + name; }
    void setCap(qint64 bytes)
    {
        AppConfig config = AppConfig::current();
        config.documentCacheMaxBytes = bytes;
        AppConfig::setCurrent(config);
    }

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>(m_backend.baseUrl());
        m_dir = std::make_unique<QTemporaryDir>();
        DocumentCache::setFolderForTests(folder());
        m_backend.clearRequests();
    }
    void cleanup()
    {
        m_env.reset();
        m_dir.reset();
    }

    void privateToTheUser()
    {
        // A folder left readable by an earlier version is tightened on the next download.
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(QFile::setPermissions(
            folder(), kOwnerFolder | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        m_backend.on("GET", "/files/a.pdf", document("%PDF-a"));
        const std::optional<QString> path = fetch(url("a.pdf"));
        QVERIFY(path);
        QCOMPARE(QFileInfo(folder()).permissions() & kAllBits, kOwnerFolder);
        QCOMPARE(QFileInfo(*path).permissions() & kAllBits, kOwnerFile);
        QFile file(*path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-a"));
    }

    // Four documents of 1000 bytes under a cap of 3000: the fourth pushes out the one used
    // longest ago, which is not the oldest download once that one has been opened again.
    void evictsTheLeastRecentlyUsed()
    {
        setCap(3000);
        for (const char *name : {"a", "b", "c", "d"})
            m_backend.on("GET", QString("/files/%1.pdf").arg(name), document(QByteArray(1000, *name)));
        QVERIFY(fetch(url("a.pdf")));
        QVERIFY(fetch(url("b.pdf")));
        QVERIFY(fetch(url("c.pdf")));
        // "a" opened again: from the cache, no download, and now the most recently used.
        QVERIFY(fetch(url("a.pdf")));
        QCOMPARE(m_backend.requestsTo("/files/a.pdf").size(), 1);

        QVERIFY(fetch(url("d.pdf")));
        QVERIFY(DocumentCache::cached(url("a.pdf")));
        QVERIFY(!DocumentCache::cached(url("b.pdf")));
        QVERIFY(DocumentCache::cached(url("c.pdf")));
        QVERIFY(DocumentCache::cached(url("d.pdf")));
        QCOMPARE(keptBytes(folder()), 3000);
    }

    // The cap holds whatever comes: many documents, and one larger than the whole cache (not
    // kept, and it pushes nothing out).
    void neverAboveTheCap()
    {
        setCap(2500);
        m_backend.on("GET", "/files/huge.pdf", document(QByteArray(4000, 'h')));
        for (int i = 0; i < 6; ++i)
            m_backend.on("GET", QString("/files/%1.pdf").arg(i), document(QByteArray(700, char('0' + i))));
        for (int i = 0; i < 6; ++i) {
            QVERIFY(fetch(url(QString("%1.pdf").arg(i))));
            QVERIFY(keptBytes(folder()) <= 2500);
        }
        QCOMPARE(filesUnder(folder()).size(), 3);
        QVERIFY(!fetch(url("huge.pdf")));
        QCOMPARE(filesUnder(folder()).size(), 3);
        QVERIFY(DocumentCache::cached(url("5.pdf")));
    }

    void capSetting()
    {
        QTemporaryDir dir;
        QProcessEnvironment env;
        env.insert("LMS_API_BASE_URL", "https://lms.example");
        env.insert("LMS_SYSTEM_ACCESS_TOKEN", "t");
        QString error;
        QCOMPARE(AppConfig::load(dir.filePath("none.ini"), env, &error)->documentCacheMaxBytes, 524288000);
        env.insert("LMS_DOCUMENT_CACHE_MAX_BYTES", "1048576");
        QCOMPARE(AppConfig::load(dir.filePath("none.ini"), env, &error)->documentCacheMaxBytes, 1048576);
        env.insert("LMS_DOCUMENT_CACHE_MAX_BYTES", "lots");
        QVERIFY(!AppConfig::load(dir.filePath("none.ini"), env, &error));
        QVERIFY2(error.contains("documentCacheMaxBytes"), qPrintable(error));
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("local file") << "file:///etc/hostname";
        QTest::newRow("data address") << "data:application/pdf;base64,JVBERi0=";
        QTest::newRow("plain http to another host") << "http://example.com/a.pdf";
        QTest::newRow("user-info in the address") << "https://student:secret@example.com/a.pdf";
        QTest::newRow("ftp") << "ftp://example.com/a.pdf";
        QTest::newRow("no scheme") << "example.com/a.pdf";
    }
    void refusedAddresses()
    {
        QFETCH(QString, address);
        QVERIFY(!fetch(address));
        QVERIFY(!DocumentCache::cached(address));
        QVERIFY(filesUnder(m_dir->path()).isEmpty());
    }

    // Sign-out leaves nothing for the next student, not even a download that ends after it.
    void signOutEmptiesTheCache()
    {
        m_env->signIn(R"({"id":"u1"})");
        m_backend.on("GET", "/files/mine.pdf", document("%PDF-mine"));
        m_backend.on("GET", "/files/slow.pdf", document("%PDF-slow", 400));
        QVERIFY(fetch(url("mine.pdf")));
        bool slowDone = false;
        std::optional<QString> slow;
        // The closure outlives its coroutine.
        auto downloadSlow = [&]() -> QCoro::Task<void> {
            slow = co_await DocumentCache::fetch(url("slow.pdf"));
            slowDone = true;
        };
        auto download = downloadSlow();
        QTRY_VERIFY(!m_backend.requestsTo("/files/slow.pdf").isEmpty());

        awaitTask(StoreRegistry::instance().authState()->logout());
        QVERIFY(filesUnder(folder()).isEmpty());
        QTRY_VERIFY(slowDone);
        QVERIFY(!slow);
        QVERIFY(filesUnder(folder()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDocumentCache)
#include "tst_document_cache.moc"
