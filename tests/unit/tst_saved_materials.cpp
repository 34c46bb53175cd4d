/*
 * Drives a SavedMaterials store against a fake HTTP server in the same process and checks what
 * ends up in the store, on disk and on the wire. init() gives each test a new environment, an
 * empty root folder and a new store; the server object is shared by the whole class. A test
 * registers handlers for its paths first, then calls save(), then lets the event loop run with
 * QTRY_ macros until the state settles. Handlers imitate a broken connection by cutting a reply
 * short, and a restart is a second store opened on the same folder.
 */
#include "fake_backend.h"
#include "net/material_downloader.h"
#include "net/offline_files.h"
#include "store/auth.module.h"
#include "store/saved_materials.h"
#include "store/saved_materials_model.h"
#include "test_support.h"
#include <QCryptographicHash>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {
using Reply = FakeBackend::Reply;
using Request = FakeBackend::Request;
using ServedFile = FakeBackend::ServedFile;

// A file's bytes that differ at every offset, so a resume at the wrong place shows.
QByteArray fileBody(int size, char seed)
{
    QByteArray body(size, Qt::Uninitialized);
    // 31 is odd, so i * 31 takes 256 different values before it repeats, and i / 251 moves the
    // pattern on between rounds. With seed 1, byte 0 is 1 and byte 256 is 2, so data shifted by a
    // whole 256 bytes does not match either.
    for (int i = 0; i < size; ++i)
        body[i] = char((i * 31 + seed + i / 251) & 0xff);
    return body;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing it with a non-empty body fails the
    // test rather than passing unnoticed.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sha256(const QByteArray &bytes)
{
    // Base64 of the raw hash, the form the digest headers carry; the handler adds the algorithm
    // name and, for Repr-Digest, the colons around it.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64();
}

// 204800 bytes: half is 102400 and a quarter 51200, the places where replies are cut. It must stay
// above the 64 KB write limit used in failsWithoutLeavingAFile, or that write would not fail.
constexpr int kSize = 200 * 1024;
// The owner's, group's and others' bits (QFile reports the user's bits beside the owner's).
constexpr int kOwnerAndOthers = 0x7077;
} // namespace

// Saving study materials for offline reading: the institution's rule, downloads that resume or
// start again as the server allows, checked files, nothing left of what did not finish, the limit,
// and sign-out.
class TestSavedMaterials : public QObject
{
    Q_OBJECT

    FakeBackend m_backend;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SavedMaterials> m_saved;

    // The name goes into the address as it is, so a caller writes a space as %20, while the
    // handler is registered under the decoded path.
    QString url(const QString &name) const { return m_backend.baseUrl() + "/files/" + name; }

    // Opens a store on the current root, as an app start does. If an earlier store left a queued
    // download in the index, it goes on from here without another save(), so the short retry delay
    // is set before the student.
    std::unique_ptr<SavedMaterials> openStore()
    {
        auto saved = std::make_unique<SavedMaterials>();
        saved->downloader()->setRetryDelayMs(10);
        saved->setStudent("student-1");
        return saved;
    }
    // True means the store accepted the request, not that the file is there; tests wait for the
    // state afterwards. The material is allowed for download here, so a refusal has another cause.
    bool save(const QString &id, const QString &name, const QString &course = "c1")
    {
        return m_saved->save(id, course, "Course " + course, "Material " + id, url(name), true, "pdf");
    }
    // What is left in the student's folder besides the index.
    QStringList filesBesideIndex() const
    {
        // The index is left out because it stays while rows come and go. A finished download
        // counts as one file, an unfinished one as two: the partial file and its validators.
        QStringList files = filesUnder(OfflineFiles::root());
        files.removeIf([](const QString &f) { return f.endsWith("/index.json"); });
        return files;
    }

private slots:
    // The root is set before the store opens, so the store reads and writes only inside the
    // temporary folder. "saved" itself is not created here, which lets tests check that the store
    // has not made it. Requests are cleared because the server keeps those of the test before.
    void init()
    {
        m_env = std::make_unique<TestEnv>(m_backend.baseUrl());
        m_dir = std::make_unique<QTemporaryDir>();
        OfflineFiles::setRootForTests(m_dir->filePath("saved"));
        m_backend.clearRequests();
        m_saved = openStore();
    }
    // The store goes first, while its environment and folder still exist; the temporary folder
    // goes last and takes the remaining files with it.
    void cleanup()
    {
        m_saved.reset();
        m_env.reset();
        m_dir.reset();
    }

    // Only a material the institution lets the student download is saved; the rest fetch nothing.
    void savesOnlyWhatMayBeDownloaded_data()
    {
        // Each row breaks one condition and keeps the other two, so a refusal can be put down to
        // that condition alone.
        QTest::addColumn<bool>("allowDownload");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("download not allowed") << false << "/files/a.pdf" << true;
        QTest::newRow("plain http to another host") << true << "http://files.example/a.pdf" << true;
        QTest::newRow("no student signed in") << true << "/files/a.pdf" << false;
    }
    void savesOnlyWhatMayBeDownloaded()
    {
        QFETCH(bool, allowDownload);
        QFETCH(QString, address);
        QFETCH(bool, signedIn);
        // The file could be served, so for the rows that use this address an empty request list
        // means that the store did not ask.
        m_backend.on("GET", "/files/a.pdf", [](const Request &r) { return FakeBackend::serveFile(r, {"%PDF-a"}); });
        if (!signedIn)
            m_saved->setStudent(QString());
        // A path gets the server's own base URL in front; a full address, as in the row for
        // another host, is used unchanged.
        const QString source = address.startsWith('/') ? m_backend.baseUrl() + address : address;
        QVERIFY(!m_saved->save("m1", "c1", "Course", "Handbook", source, allowDownload, "pdf"));
        // Gives a request that was started in spite of the refusal time to reach the server before
        // the list is checked.
        runEventsFor(100);
        QVERIFY(m_backend.requests().isEmpty());
        QCOMPARE(m_saved->count(), 0);
        QCOMPARE(m_saved->state("m1"), int(SavedMaterials::NotSaved));
        // A refused save does not even create the folder.
        QVERIFY(!QFileInfo::exists(OfflineFiles::root()));
    }

    // A saved file is private, named from a hash with its type's suffix, fetched without the
    // session's headers, and opens from the index after a restart.
    void savedFileIsPrivateAndKept()
    {
        awaitTask(m_env->preferences()->setString("token", "tok1"));
        awaitTask(APIHelper::prepareHeaders("application/json", false, true, m_env->preferences()));
        // Makes sure a session header exists at this point; without it, its absence from the
        // download below would prove nothing.
        QVERIFY(APIHelper::headers().contains("Authorization"));
        const QByteArray body = fileBody(kSize, 1);
        m_backend.on("GET", "/files/hand book.pdf", [body](const Request &r) {
            return FakeBackend::serveFile(r, {body, "\"v1\""});
        });
        QVERIFY(save("m1", "hand%20book.pdf"));
        // No events have run since save(), so the download is started within the call when a place
        // is free.
        QCOMPARE(m_saved->state("m1"), int(SavedMaterials::Downloading));
        QTRY_COMPARE(m_saved->state("m1"), int(SavedMaterials::Saved));
        QCOMPARE(m_saved->progress("m1"), 1.0);
        const Request sent = m_backend.requests().constFirst();
        for (const QByteArray name : {"Authorization", "AuthToken", "DeviceToken"})
            QVERIFY2(sent.header(name).isEmpty(), name.constData());

        const QString path = m_saved->localFile("m1");
        QCOMPARE(readAll(path), body);
        QVERIFY(QFileInfo(path).fileName().endsWith(".pdf"));
        QVERIFY(!QFileInfo(path).fileName().contains("hand"));
        // The mask keeps owner, group and others: the file must give 0x6000, which is mode 0600,
        // and the folder below 0x7000, mode 0700. One bit for group or others makes the comparison
        // fail.
        QCOMPARE(QFileInfo(path).permissions() & kOwnerAndOthers, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFileInfo(m_saved->folder()).permissions() & kOwnerAndOthers,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(m_saved->totalBytes(), kSize);
        QCOMPARE(m_saved->courseBytes("c1"), kSize);

        // The new store is built before the assignment destroys the old one, so what it knows must
        // already have been written to the index.
        m_saved = openStore();
        QCOMPARE(m_saved->count(), 1);
        QVERIFY(m_saved->isSaved("m1"));
        QCOMPARE(m_saved->localFile("m1"), path);
        QCOMPARE(m_saved->model()->rowCount(), 1);
        // Still the one request from the first save: opening the store again fetches nothing for a
        // finished file.
        QCOMPARE(m_backend.requests().size(), 1);
    }

    // The connection breaks after `cut` bytes; what the server does with the next request decides
    // whether the download continues or starts again, and whether the result counts.
    void resumesOrStartsAgain_data()
    {
        QTest::addColumn<bool>("ranges");
        QTest::addColumn<QByteArray>("etag");
        QTest::addColumn<QByteArray>("lastModified");
        QTest::addColumn<bool>("changes");        // the file is replaced after the cut
        QTest::addColumn<bool>("ignoresIfRange"); // a server that answers the range regardless
        QTest::addColumn<QByteArray>("checksum"); // "repr", "digest", "md5", "wrong" or ""
        QTest::addColumn<bool>("expectRange");    // the second request continues the partial file
        QTest::addColumn<bool>("expectSaved");
        QTest::addColumn<qint64>("expectReceived"); // body bytes of both requests

        // The expected byte counts follow from the cut at 102400. A continued download receives
        // 102400 + 102400 = 204800 bytes, one that gets the whole file again 102400 + 204800 =
        // 307200.
        const qint64 cut = kSize / 2;
        QTest::newRow("range supported") << true << QByteArray("\"v1\"") << QByteArray() << false << false
                                         << QByteArray() << true << true << qint64(kSize);
        QTest::newRow("range by Last-Modified") << true << QByteArray() << QByteArray("Tue, 15 Dec 2026 10:00:00 GMT")
                                                << false << false << QByteArray() << true << true << qint64(kSize);
        // If-Range needs a strong validator, so a weak ETag without a date leaves nothing to tie
        // the partial file to, and the second request must ask for the whole file.
        QTest::newRow("weak ETag, no date: from zero") << true << QByteArray("W/\"v1\"") << QByteArray() << false
                                                       << false << QByteArray() << false << true << cut + kSize;
        QTest::newRow("no validator: from zero")
            << true << QByteArray() << QByteArray() << false << false << QByteArray() << false << true << cut + kSize;
        // The client does ask for the rest, but the server answers with the whole file. The
        // partial bytes must be replaced, not added to, or the file would be 307200 bytes long.
        QTest::newRow("200 to a range") << false << QByteArray("\"v1\"") << QByteArray() << false << false
                                        << QByteArray() << true << true << cut + kSize;
        // If-Range carries the old ETag, which no longer matches, so the server sends the new file
        // from its start in answer to the range request.
        QTest::newRow("file changed: new ETag") << true << QByteArray("\"v1\"") << QByteArray() << true << false
                                                << QByteArray() << true << true << cut + kSize;
        // The 206 names the new ETag: the partial file is dropped and the whole new file fetched.
        QTest::newRow("file changed, If-Range ignored")
            << true << QByteArray("\"v1\"") << QByteArray() << true << true << QByteArray() << true << true << -1LL;
        QTest::newRow("Repr-Digest matches") << true << QByteArray("\"v1\"") << QByteArray() << false << false
                                             << QByteArray("repr") << true << true << qint64(kSize);
        QTest::newRow("Digest matches") << true << QByteArray("\"v1\"") << QByteArray() << false << false
                                        << QByteArray("digest") << true << true << qint64(kSize);
        QTest::newRow("Content-MD5 of the whole file matches")
            << false << QByteArray("\"v1\"") << QByteArray() << false << false << QByteArray("md5") << true << true
            << cut + kSize;
        // Every byte arrives and the length is right; only the checksum tells the file is bad, so
        // it must be checked before the file counts as saved.
        QTest::newRow("checksum mismatch") << true << QByteArray("\"v1\"") << QByteArray() << false << false
                                           << QByteArray("wrong") << true << false << qint64(kSize);
    }
    void resumesOrStartsAgain()
    {
        QFETCH(bool, ranges);
        QFETCH(QByteArray, etag);
        QFETCH(QByteArray, lastModified);
        QFETCH(bool, changes);
        QFETCH(bool, ignoresIfRange);
        QFETCH(QByteArray, checksum);
        QFETCH(bool, expectRange);
        QFETCH(bool, expectSaved);
        QFETCH(qint64, expectReceived);

        const QByteArray first = fileBody(kSize, 1);
        const QByteArray second = fileBody(kSize, 7);
        // The handler captures by copy, so the counter lives behind a shared pointer for its calls
        // to count on the same number.
        auto calls = std::make_shared<int>(0);
        m_backend.on("GET", "/files/a.pdf", [=](const Request &request) {
            // The first request gets the old file, every later one the new file; the ETag changes
            // with it only in rows that have one.
            const bool replaced = changes && *calls > 0;
            ServedFile file{replaced ? second : first, replaced && !etag.isEmpty() ? "\"v2\"" : etag, lastModified,
                            ranges};
            if (checksum == "repr")
                file.headers.append({"Repr-Digest", "sha-256=:" + sha256(file.body) + ":"});
            else if (checksum == "digest")
                file.headers.append({"Digest", "SHA-256=" + sha256(file.body)});
            else if (checksum == "md5")
                file.headers.append(
                    {"Content-MD5", QCryptographicHash::hash(file.body, QCryptographicHash::Md5).toBase64()});
            else if (checksum == "wrong")
                file.headers.append({"Repr-Digest", "sha-256=:" + sha256("something else") + ":"});
            Request seen = request;
            // Without this header serveFile has no condition to check and answers the range from
            // the new file, which is how a server that ignores If-Range behaves.
            if (ignoresIfRange)
                seen.headers.remove("if-range");
            Reply reply = FakeBackend::serveFile(seen, file);
            // Only the first reply is cut; from the second on the server sends its answer in full.
            if ((*calls)++ == 0)
                reply.truncateAt = kSize / 2;
            return reply;
        });
        QVERIFY(save("m1", "a.pdf"));
        // Waits for either end, so a wrong outcome shows in the comparisons below instead of as a
        // timeout.
        QTRY_VERIFY(m_saved->state("m1") == SavedMaterials::Saved || m_saved->state("m1") == SavedMaterials::Failed);

        const QList<Request> sent = m_backend.requests();
        // At least two, not exactly two: a 206 that belongs to a changed file is thrown away and
        // needs a further request.
        QVERIFY(sent.size() >= 2);
        QVERIFY(sent[0].header("Range").isEmpty());
        QCOMPARE(sent[1].header("Range") == "bytes=" + QByteArray::number(kSize / 2) + "-", expectRange);
        // A strong ETag is preferred; with a weak one or none, the date stands in.
        if (expectRange)
            QCOMPARE(sent[1].header("If-Range"), etag.isEmpty() || etag.startsWith("W/") ? lastModified : etag);
        // A row with -1 leaves the byte count open.
        if (expectReceived >= 0)
            QCOMPARE(m_saved->downloader()->bytesReceived(), expectReceived);
        if (expectSaved) {
            QCOMPARE(m_saved->state("m1"), int(SavedMaterials::Saved));
            QCOMPARE(readAll(m_saved->localFile("m1")), changes ? second : first);
            // One file means the partial file and its validators are gone once the download is
            // finished.
            QCOMPARE(filesBesideIndex().size(), 1);
        } else {
            QCOMPARE(m_saved->state("m1"), int(SavedMaterials::Failed));
            QVERIFY(!m_saved->message("m1").isEmpty());
            QCOMPARE(m_saved->localFile("m1"), QString());
            QCOMPARE(filesBesideIndex(), QStringList());
        }
    }

    // The app closes half-way through a file; the next start continues the queued download from
    // the partial file and fetches little more than the file.
    void resumesAfterARestart()
    {
        const QByteArray body = fileBody(kSize, 3);
        auto calls = std::make_shared<int>(0);
        m_backend.on("GET", "/files/a.pdf", [=](const Request &request) {
            Reply reply = FakeBackend::serveFile(request, {body, "\"v1\""});
            if ((*calls)++ == 0) {
                reply.truncateAt = kSize / 2;
                reply.closeAfterTruncate = false; // the server goes silent, the app is closed
            }
            return reply;
        });
        QVERIFY(save("m1", "a.pdf"));
        QTRY_COMPARE(m_saved->downloader()->bytesReceived(), kSize / 2);
        // The count belongs to this store's downloader and is lost with it, so it is read before
        // the store is destroyed.
        const qint64 before = m_saved->downloader()->bytesReceived();
        // The old store must be gone before the new one opens; assigning openStore() directly
        // would have both alive at once, with the old download still running.
        m_saved.reset();
        QCOMPARE(filesBesideIndex().size(), 2); // the partial file and its validators

        m_saved = openStore();
        QTRY_COMPARE(m_saved->state("m1"), int(SavedMaterials::Saved));
        QCOMPARE(m_backend.requests().last().header("Range"), "bytes=" + QByteArray::number(kSize / 2) + "-");
        // Continuing costs 102400 + 102400 = 204800 bytes, within the bound of 225280; starting
        // again would cost 307200 and fail here.
        QVERIFY(before + m_saved->downloader()->bytesReceived() <= qint64(1.1 * kSize));
        QCOMPARE(readAll(m_saved->localFile("m1")), body);
        QCOMPARE(filesBesideIndex().size(), 1);
    }

    // Downloads that end without a file: nothing of them is left, and the row says why.
    void failsWithoutLeavingAFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << "404"
                                      << "The server answered 404.";
        QTest::newRow("redirect to a refused address") << "redirect"
                                                       << "This address may not be downloaded.";
        QTest::newRow("larger than a saved file may be") << "too large"
                                                         << "The file is too large to save.";
        QTest::newRow("free space below the announced length")
            << "no space"
            << "Not enough free space on this device to save the file.";
        // The disk here is not full: the write error is told apart from a full disk by the space left.
        QTest::newRow("write fails half-way") << "write error"
                                              << "The file could not be written.";
    }
    void failsWithoutLeavingAFile()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        const QByteArray body = fileBody(kSize, 5);
        m_backend.on("GET", "/files/a.pdf", [=](const Request &request) {
            if (fault == "404")
                return FakeBackend::error(404, "404", "gone");
            // The first address is accepted and the refusal comes only at the redirect, so the
            // target has to be checked as well as the address given to save().
            if (fault == "redirect")
                return Reply{302, {}, {{"Location", "http://files.example/a.pdf"}}};
            return FakeBackend::serveFile(request, {body, "\"v1\""});
        });
        // One byte below the file's size, so the limit is tested at its edge. The configuration is
        // shared by the process and is put back further down.
        if (fault == "too large") {
            AppConfig config = AppConfig::current();
            config.savedMaterialMaxBytes = kSize - 1;
            AppConfig::setCurrent(config);
        }
        if (fault == "no space")
            m_saved->downloader()->setFreeSpaceProbe([](const QString &) { return qint64(kSize - 1); });
        // The kernel refuses writes past 64 KB in this process, as it does on a full disk.
        struct rlimit saved
        {};
        if (fault == "write error") {
            // By default this signal ends the process when a file grows past the limit; ignored,
            // the write returns an error that the downloader can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &saved);
            struct rlimit small = saved;
            // Only the soft limit is lowered. The hard limit stays as it was, so the process may
            // raise the soft one again afterwards.
            small.rlim_cur = 64 * 1024;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        QVERIFY(save("m1", "a.pdf"));
        QTRY_COMPARE(m_saved->state("m1"), int(SavedMaterials::Failed));
        // The limit holds for every file this process writes, so it is lifted before the second
        // save.
        if (fault == "write error")
            setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(m_saved->message("m1"), message);
        QCOMPARE(filesBesideIndex(), QStringList());
        QCOMPARE(m_saved->totalBytes(), 0);
        QCOMPARE(m_saved->localFile("m1"), QString());

        // Saving it again tries again.
        m_saved->downloader()->setFreeSpaceProbe({});
        AppConfig config = AppConfig::current();
        // A default-constructed configuration supplies the normal limit, which undoes the "too
        // large" case and changes nothing in the others.
        config.savedMaterialMaxBytes = AppConfig().savedMaterialMaxBytes;
        AppConfig::setCurrent(config);
        const qsizetype requests = m_backend.requests().size();
        QVERIFY(save("m1", "a.pdf"));
        // Only a new request is asked for, not a saved file, because the 404 and redirect handlers
        // still answer as before.
        QTRY_VERIFY(m_backend.requests().size() > requests);
    }

    // A gateway that cannot reach the file is a network that is down: the download waits, keeps
    // its partial file and goes on.
    void gatewayErrorWaitsAndGoesOn()
    {
        const QByteArray body = fileBody(kSize, 4);
        auto calls = std::make_shared<int>(0);
        m_backend.on("GET", "/files/a.pdf", [=](const Request &request) {
            Reply reply = FakeBackend::serveFile(request, {body, "\"v1\""});
            // Call 0 breaks off at 102400 bytes, call 1 answers 503 and call 2 serves the range
            // that is left.
            const int call = (*calls)++;
            if (call == 0)
                reply.truncateAt = kSize / 2;
            if (call == 1)
                return FakeBackend::error(503, "503", "unavailable");
            return reply;
        });
        QSignalSpy waiting(m_saved->downloader(), &MaterialDownloader::interrupted);
        QVERIFY(save("m1", "a.pdf"));
        QTRY_COMPARE(m_saved->state("m1"), int(SavedMaterials::Saved));
        // One interruption for the broken connection and one for the 503.
        QCOMPARE(waiting.size(), 2);
        // The range still starts at 102400, so the body of the 503 reply was not added to the
        // partial file.
        QCOMPARE(m_backend.requests().last().header("Range"), "bytes=" + QByteArray::number(kSize / 2) + "-");
        QCOMPARE(readAll(m_saved->localFile("m1")), body);
    }

    // A cancelled download, queued or half-way, leaves no file and is not fetched again.
    void cancelLeavesNothing()
    {
        const QByteArray body = fileBody(kSize, 9);
        // With one place, the silent download holds it and the second material stays queued for as
        // long as the test needs.
        m_saved->downloader()->setMaxParallel(1);
        m_backend.on("GET", "/files/slow.pdf", [=](const Request &request) {
            Reply reply = FakeBackend::serveFile(request, {body, "\"v1\""});
            reply.truncateAt = kSize / 4;
            reply.closeAfterTruncate = false;
            return reply;
        });
        m_backend.on("GET", "/files/b.pdf", [=](const Request &request) {
            return FakeBackend::serveFile(request, {body, "\"v1\""});
        });
        QVERIFY(save("slow", "slow.pdf"));
        QVERIFY(save("queued", "b.pdf"));
        QTRY_COMPARE(m_saved->downloader()->bytesReceived(), kSize / 4);
        QCOMPARE(m_saved->state("queued"), int(SavedMaterials::Queued));
        // Both files belong to the running download; a queued one has nothing on disk yet.
        QCOMPARE(filesBesideIndex().size(), 2);

        // The queued one is cancelled first: cancelling the running one would free its place, and
        // b.pdf could start.
        m_saved->cancel("queued");
        m_saved->cancel("slow");
        QCOMPARE(m_saved->state("slow"), int(SavedMaterials::NotSaved));
        QCOMPARE(m_saved->count(), 0);
        QCOMPARE(filesBesideIndex(), QStringList());
        runEventsFor(200);
        QCOMPARE(m_backend.requestsTo("/files/b.pdf").size(), 0);
        QCOMPARE(m_backend.requestsTo("/files/slow.pdf").size(), 1);
        // A store opened afresh would continue downloads still listed in the index, so an empty
        // one shows the cancelled rows were removed there too.
        m_saved = openStore();
        QCOMPARE(m_saved->count(), 0);
    }

    // At most three downloads travel at once; the others wait their turn.
    void threeAtATime()
    {
        int running = 0, most = 0;
        // Keeps the highest number of downloads running together; finished lowers the current
        // number but not the highest.
        connect(m_saved->downloader(), &MaterialDownloader::started, this, [&] { most = std::max(most, ++running); });
        connect(m_saved->downloader(), &MaterialDownloader::finished, this, [&] { --running; });
        for (int i = 0; i < 6; ++i) {
            m_backend.on("GET", QString("/files/%1.pdf").arg(i), [i](const Request &request) {
                Reply reply = FakeBackend::serveFile(request, {fileBody(4096, char(i))});
                // The delay keeps replies open long enough to overlap; with instant answers a
                // missing limit could go unnoticed.
                reply.delayMs = 50;
                return reply;
            });
            QVERIFY(save(QString::number(i), QString("%1.pdf").arg(i)));
        }
        QCOMPARE(m_saved->downloader()->runningCount(), 3);
        QTRY_COMPARE(m_saved->totalBytes(), 6 * 4096);
        QCOMPARE(most, 3);
    }

    // Past the limit the oldest unopened file goes first, and the store says which went.
    void limitRemovesTheOldestUnopened()
    {
        for (const char *name : {"a", "b", "c", "d"})
            m_backend.on("GET", QString("/files/%1.pdf").arg(name),
                         [name](const Request &r) { return FakeBackend::serveFile(r, {QByteArray(1000, *name)}); });
        // Room for exactly three files of 1000 bytes, so the fourth forces one out.
        m_saved->setLimitBytes(3000);
        QSignalSpy removed(m_saved.get(), &SavedMaterials::removedByLimit);
        for (const char *name : {"a", "b", "c"}) {
            QVERIFY(save(name, QString("%1.pdf").arg(name)));
            // Each file is finished before the next is asked for, which makes their order of age
            // certain.
            QTRY_VERIFY(m_saved->isSaved(name));
        }
        QVERIFY(!m_saved->localFile("a").isEmpty()); // "a" is the oldest but has been opened
        QVERIFY(save("d", "d.pdf"));
        // 4000 bytes against a limit of 3000: removing one file is enough. "a" is passed over
        // because localFile() marked it as opened, so "b" goes.
        QTRY_COMPARE(removed.size(), 1);
        QVERIFY(m_saved->isSaved("a"));
        QVERIFY(!m_saved->isSaved("b"));
        QVERIFY(m_saved->isSaved("c"));
        QVERIFY(m_saved->isSaved("d"));
        QCOMPARE(m_saved->totalBytes(), 3000);
        const QVariantList gone = m_saved->lastRemoved();
        QCOMPARE(gone.size(), 1);
        QCOMPARE(gone[0].toMap().value("title").toString(), QString("Material b"));
        QCOMPARE(gone[0].toMap().value("bytes").toLongLong(), 1000);
        QCOMPARE(filesBesideIndex().size(), 3);

        // A lower limit takes the rest in the same order: "c" and "d" before the opened "a".
        m_saved->setLimitBytes(1000);
        // The lower limit takes effect within the call: 3000 bytes shrink to 1000 by removing two
        // files. The list holds only this latest round, so "b" is no longer in it.
        QCOMPARE(m_saved->lastRemoved().size(), 2);
        QVERIFY(m_saved->isSaved("a"));
        QCOMPARE(m_saved->limitBytes(), 1000);
        m_saved = openStore();
        // The limit is kept with the student's saved data, so a new store starts with 1000 and not
        // with the default.
        QCOMPARE(m_saved->limitBytes(), 1000);
        QCOMPARE(m_saved->count(), 1);
    }

    // Remove one, a course's, all: the files go with the rows.
    void removes()
    {
        for (const char *name : {"a", "b", "c"})
            m_backend.on("GET", QString("/files/%1.pdf").arg(name),
                         [name](const Request &r) { return FakeBackend::serveFile(r, {QByteArray(100, *name)}); });
        // One file in the first course and two in the second, so removing one file and then a
        // course leaves 2 and then 0 files.
        QVERIFY(save("a", "a.pdf", "c1"));
        QVERIFY(save("b", "b.pdf", "c2"));
        QVERIFY(save("c", "c.pdf", "c2"));
        QTRY_COMPARE(m_saved->totalBytes(), 300);
        QCOMPARE(m_saved->model()->index(0).data(SavedMaterialsModel::CourseTitleRole).toString(),
                 QString("Course c1"));
        m_saved->remove("a");
        QCOMPARE(filesBesideIndex().size(), 2);
        m_saved->removeCourse("c2");
        QCOMPARE(filesBesideIndex(), QStringList());
        QCOMPARE(m_saved->count(), 0);
        // Saved again so that removeAll() has a file to remove, which also shows that a removed
        // material can be saved anew.
        QVERIFY(save("a", "a.pdf", "c1"));
        QTRY_VERIFY(m_saved->isSaved("a"));
        m_saved->removeAll();
        QCOMPARE(filesBesideIndex(), QStringList());
        QCOMPARE(m_saved->model()->rowCount(), 0);
    }

    // Sign-out takes the saved files, the partial ones and the index with it, and a download
    // still running writes nothing afterwards.
    void signOutRemovesEverything()
    {
        const QByteArray body = fileBody(kSize, 2);
        m_backend.on("GET", "/files/a.pdf", [=](const Request &r) {
            return FakeBackend::serveFile(r, {body, "\"v1\""});
        });
        m_backend.on("GET", "/files/slow.pdf", [=](const Request &request) {
            Reply reply = FakeBackend::serveFile(request, {body, "\"v1\""});
            reply.truncateAt = kSize / 2;
            reply.closeAfterTruncate = false;
            return reply;
        });
        // logout() acts on the stores in the registry, so this test uses the registry's store
        // instead of m_saved.
        SavedMaterials *saved = StoreRegistry::instance().savedMaterials();
        saved->setStudent("student-1");
        QVERIFY(saved->save("a", "c1", "Course", "A", url("a.pdf"), true, "pdf"));
        QVERIFY(saved->save("slow", "c1", "Course", "Slow", url("slow.pdf"), true, "pdf"));
        QTRY_VERIFY(saved->isSaved("a"));
        // 204800 bytes of the finished file plus 102400 of the silent one: sign-out now meets a
        // saved file and a partial one together.
        QTRY_COMPARE(saved->downloader()->bytesReceived(), kSize + kSize / 2);
        QVERIFY(QFileInfo::exists(saved->indexPath()));

        awaitTask(StoreRegistry::instance().authState()->logout(AuthState::SessionEnd::SignedOut));
        QVERIFY(!QFileInfo::exists(OfflineFiles::root()));
        QCOMPARE(saved->count(), 0);
        QVERIFY(!saved->isActive());
        QCOMPARE(saved->downloader()->runningCount(), 0);
        // A late write would have to create the folder again, so the second check for it after
        // some event time catches one.
        runEventsFor(100);
        QVERIFY(!QFileInfo::exists(OfflineFiles::root()));
    }
};

// Runs the tests under a QCoreApplication: timers and network work, and no display is needed.
QTEST_GUILESS_MAIN(TestSavedMaterials)
#include "tst_saved_materials.moc"
