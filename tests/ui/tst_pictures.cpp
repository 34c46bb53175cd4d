#include "components/image_cache.h"
#include "fake_backend.h"
#include "net/document_cache.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "test_support.h"
#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QNetworkAccessManager>
#include <QQuickStyle>
#include <QtEndian>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
using Reply = FakeBackend::Reply;

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header announces `width` x `height` (its checksum made right, so a decoder
// believes it).
QByteArray announcedPng(quint32 width, quint32 height)
{
    QByteArray bytes = png(1, 1);
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), 5 more bytes, CRC.
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    qToBigEndian(crc32(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}

Reply picture(const QByteArray &body)
{
    return Reply{200, body, {{"Content-Type", "image/png"}}};
}

// The process's resident memory, from /proc/self/statm.
qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// A course card in grid form (its picture asked at a height of 320) showing `address`.
struct Card
{
    ScreenHost host;
    explicit Card(const QString &address)
        : host("courses/CourseListItem.qml", QSize(400, 520),
               {{"horizontal", false},
                {"productVariantID", "c1"},
                {"productTitle", "Physics"},
                {"thumbnailPath", address}})
    {}
    QQuickItem *image() { return findItem(host.screen(), "thumbnailImage"); }
    int status() { return image()->property("status").toInt(); }
    bool settled() { return status() == 1 || status() == 3; } // Ready or Error
    bool tileShown() { return !visibleItems(host.screen(), "thumbnailTile").isEmpty(); }
};
} // namespace

// Pictures the backend names: decoded within a pixel budget off the UI thread, fetched under the
// API client's limits and the address rule, kept out of the disk cache when bad, and emptied at
// sign-out with the documents.
class TestPictures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeBackend m_backend;
    // Pictures that are refused or cannot be read are what these tests feed the card; the image
    // element reports each failure as an engine warning.
    QmlWarningRule::Expected m_failedPictures{QStringLiteral("QML QQuickImage: ")};
    std::unique_ptr<TestEnv> m_env;

    QString picturesFolder() const { return m_dir.filePath("images"); }
    QString url(const QString &path) const { return m_backend.baseUrl() + path; }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        ImageCache::setCacheDirectory(picturesFolder());
        DocumentCache::setFolderForTests(m_dir.filePath("documents"));
        // The first scene loads the style, fonts and QML types: measured memory starts after.
        m_env = std::make_unique<TestEnv>(m_backend.baseUrl());
        m_backend.on("GET", "/warm.png", picture(png(8, 8)));
        Card warm(url("/warm.png"));
        QVERIFY2(warm.host.screen(), qPrintable(warm.host.error()));
        QVERIFY(waitFor([&] { return warm.settled(); }));
    }
    void init()
    {
        m_env = std::make_unique<TestEnv>(m_backend.baseUrl());
        AppConfig config = AppConfig::current();
        config.requestDeadlineMs = 4000;
        config.maxReplyBytes = 2 * 1024 * 1024;
        AppConfig::setCurrent(config);
        m_backend.clearRequests();
    }
    void cleanup() { m_env.reset(); }

    // Each picture is shown within the budget or refused; the tile stands in for a refused one,
    // memory stays flat and the scene is still drawn. The card asks for a height of 320.
    void budget_data()
    {
        QTest::addColumn<QString>("address"); // a path of the backend, or an address as given
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<QSize>("shown"); // the decoded size; invalid: refused
        QTest::newRow("2000 x 1, fitted, not expanded") << "/wide.png" << png(2000, 1) << false << QSize(2000, 1);
        QTest::newRow("1 x 20000, scaled down to the height") << "/tall.png" << png(1, 20000) << false << QSize(1, 320);
        QTest::newRow("photo scaled down to fit") << "/photo.png" << png(3000, 2000) << false << QSize(480, 320);
        QTest::newRow("announced 60000 x 60000") << "/huge.png" << announcedPng(60000, 60000) << false << QSize();
        QTest::newRow("announced 8000 x 8000, past the pixel count")
            << "/square.png" << announcedPng(8000, 8000) << false << QSize();
        QTest::newRow("1 x 40000, past the side") << "/thread.png" << announcedPng(1, 40000) << false << QSize();
        QTest::newRow("endless body") << "/endless.png" << QByteArray() << true << QSize();
        QTest::newRow("not a picture") << "/page.png" << QByteArray("<html><body>hi</body></html>") << false << QSize();
        QTest::newRow("vector picture") << "/logo.png"
                                        << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="9000" )"
                                                      R"(height="9000"><rect width="9000" height="9000"/></svg>)")
                                        << false << QSize();
        QTest::newRow("file: address") << "file" << QByteArray() << false << QSize();
        QTest::newRow("data: address") << "data:image/png;base64," + QString::fromLatin1(png(4, 4).toBase64())
                                       << QByteArray() << false << QSize();
        QTest::newRow("plain http to another host")
            << "http://pictures.example/p.png" << QByteArray() << false << QSize();
    }
    void budget()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, body);
        QFETCH(bool, endless);
        QFETCH(QSize, shown);
        const bool served = address.startsWith("/");
        if (served) {
            Reply reply = picture(body);
            reply.endlessChunks = endless;
            m_backend.on("GET", address, reply);
            address = url(address);
        } else if (address == "file") {
            // A readable picture on this machine: refused for where it is, not for what it is.
            const QString path = m_dir.filePath("local.png");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(png(4, 4));
            file.close();
            address = QUrl::fromLocalFile(path).toString();
        }
        if (!shown.isValid())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QML QQuickImage: "));

        const qint64 before = residentBytes();
        Card card(address);
        QVERIFY2(card.host.screen(), qPrintable(card.host.error()));
        QVERIFY(waitFor([&] { return card.settled(); }, 15000));
        const qint64 grown = residentBytes() - before;
        QVERIFY2(grown < 150 * 1024 * 1024, qPrintable(QString("resident memory grew by %1 MB").arg(grown >> 20)));

        QCOMPARE(card.status() == 1, shown.isValid());
        QCOMPARE(card.tileShown(), !shown.isValid());
        if (shown.isValid())
            QCOMPARE(QSize(card.image()->property("implicitWidth").toInt(),
                           card.image()->property("implicitHeight").toInt()),
                     shown);
        QVERIFY(!card.host.window().grabWindow().isNull());

        if (served) {
            const QList<FakeBackend::Request> sent = m_backend.requestsTo(QUrl(address).path());
            QCOMPARE(sent.size(), 1);
            QVERIFY(sent[0].header("AuthToken").isEmpty());
            QVERIFY(sent[0].header("Authorization").isEmpty());
        }
    }

    // A redirect is followed within the picture's origin only, as for API requests.
    void redirectsStayWithinTheOrigin()
    {
        FakeBackend elsewhere;
        elsewhere.on("GET", "/p.png", picture(png(8, 8)));
        m_backend.on("GET", "/away.png", Reply{302, {}, {{"Location", elsewhere.baseUrl().toUtf8() + "/p.png"}}});
        m_backend.on("GET", "/moved.png", Reply{302, {}, {{"Location", url("/here.png").toUtf8()}}});
        m_backend.on("GET", "/here.png", picture(png(8, 8)));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QML QQuickImage: "));
        Card away(url("/away.png"));
        Card moved(url("/moved.png"));
        QVERIFY(waitFor([&] { return away.settled() && moved.settled(); }));
        QCOMPARE(away.status(), 3);
        QVERIFY(away.tileShown());
        QVERIFY(elsewhere.requests().isEmpty());
        QCOMPARE(moved.status(), 1);
    }

    // A picture that fails is not kept: the next start asks the backend again instead of
    // decoding the bad copy.
    void badPicturesAreNotKept()
    {
        m_backend.on("GET", "/good.png", picture(png(16, 16)));
        m_backend.on("GET", "/bad.png", picture(announcedPng(60000, 60000)));
        m_backend.on("GET", "/junk.png", picture("not a picture at all"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QML QQuickImage: "));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QML QQuickImage: "));
        {
            Card good(url("/good.png"));
            Card bad(url("/bad.png"));
            Card junk(url("/junk.png"));
            QVERIFY(waitFor([&] { return good.settled() && bad.settled() && junk.settled(); }));
            QCOMPARE(good.status(), 1);
        }
        runEventsFor(100);
        QAbstractNetworkCache *disk = ImageCache::instance()->network()->cache();
        QVERIFY(disk->metaData(QUrl(url("/good.png"))).isValid());
        QVERIFY(!disk->metaData(QUrl(url("/bad.png"))).isValid());
        QVERIFY(!disk->metaData(QUrl(url("/junk.png"))).isValid());
    }

    // Sign-out leaves neither the student's pictures nor documents on the machine; both caches
    // live in folders only the user can open.
    void signOutEmptiesBothCaches()
    {
        m_env->signIn(R"({"id":"u1"})");
        m_backend.on("GET", "/me.png", picture(png(32, 32)));
        m_backend.on("GET", "/notes.pdf", Reply{200, "%PDF-notes", {{"Content-Type", "application/pdf"}}});
        {
            Card card(url("/me.png"));
            QVERIFY(waitFor([&] { return card.settled(); }));
            QCOMPARE(card.status(), 1);
        }
        QVERIFY(awaitTask(DocumentCache::fetch(url("/notes.pdf"))));
        QVERIFY(!filesUnder(picturesFolder()).isEmpty());
        QVERIFY(!filesUnder(DocumentCache::folder()).isEmpty());
        const auto privateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
            | QFile::WriteUser | QFile::ExeUser;
        QCOMPARE(QFileInfo(picturesFolder()).permissions(), privateFolder);
        QCOMPARE(QFileInfo(DocumentCache::folder()).permissions(), privateFolder);

        awaitTask(StoreRegistry::instance().authState()->logout());
        QCOMPARE(filesUnder(picturesFolder()), QStringList());
        QCOMPARE(filesUnder(DocumentCache::folder()), QStringList());
    }

    // A picture still arriving at sign-out is abandoned quietly: the image element reports no
    // failure (it would be an engine warning).
    void signOutAbandonsPicturesQuietly()
    {
        m_env->signIn(R"({"id":"u1"})");
        Reply slow = picture(png(32, 32));
        slow.delayMs = 3000;
        m_backend.on("GET", "/slow.png", slow);
        QTest::failOnWarning(QRegularExpression("QQuickImage"));
        Card card(url("/slow.png"));
        QVERIFY(waitFor([&] { return !m_backend.requests().isEmpty(); }));
        awaitTask(StoreRegistry::instance().authState()->logout());
        QVERIFY(waitFor([&] { return card.settled(); }));
        QCOMPARE(card.status(), 1);
    }
};

LMS_QUICK_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"
