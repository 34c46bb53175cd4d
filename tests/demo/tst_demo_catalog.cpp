// Contract of the demo server's courses, contents, players' documents, logs, attendance and pages.
#include "demo_client.h"
#include "demo_data.h"
#include <QCryptographicHash>
#include <QTest>

namespace {
// Checks what a signed-in student reads from the demo server: courses, contents, media files,
// logs, attendance and HTML pages. One server, one signed-in client and a map of courses are set
// up once and shared by the tests, so records written by one test stay visible to later ones.
// Tests needing other settings start a server of their own, and those fetching media or pages
// without the API headers use a separate client with its headers cleared. Some checks read the
// server's data object directly, because it lives in the same process. The two small helpers turn
// JSON values into text and dates, giving an empty string or an invalid date for a value that is
// not a string.
QString text(const Json &j)
{
    return j.is_string() ? QString::fromStdString(j.get<std::string>()) : QString();
}
// A text without a zone offset is taken as local time, which matches the currentDateTime() values
// it is compared with.
QDateTime when(const Json &j)
{
    return QDateTime::fromString(text(j), Qt::ISODate);
}
} // namespace

// Unlike a fixture rebuilt by init(), this one keeps its state across tests and rows. A new test
// that adds logs or attendance must therefore count relative to what is there, or be the sole
// writer of that list.
class TstDemoCatalog : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests; if the sign-in check fails here, Qt Test does not run the test
    // functions. The courses come from the user's own record and are keyed by productVariantID for
    // lookup by the rows below.
    void initTestCase()
    {
        m_server = startDemoServer();
        m_client = std::make_unique<DemoClient>(m_server->baseUrl());
        QVERIFY(!m_client->login("student").isEmpty());
        const Json me = m_client->get("/user/me").payload();
        for (const Json &c : me["productVariants"])
            m_courses.insert(text(c["productVariantID"]), c);
    }

    // Some parameters are strings that themselves contain JSON, so a reader has to parse twice:
    // first the answer, then for example Theme, to reach PrimaryColor. NextDeviceResetAfterMin is
    // sent as a string too.
    void systemParametersHoldTheirJsonTexts()
    {
        const Json p = m_client->get("/systemparameters").payload();
        for (const char *key : {"Banners", "TenantInfo", "Theme", "NextDeviceResetAfterMin"})
            QVERIFY2(p[key].is_string(), key);
        QCOMPARE_JSON(Json::parse(p["Theme"].get<std::string>())["PrimaryColor"], Json("#1E5AA8"));
        // The link must lead back to this running server, so it is compared with the base URL and
        // not with a fixed address.
        QVERIFY(text(p["PrivacyPolicyUrl"]).startsWith(m_server->baseUrl()));
    }

    // The state column is a label for the test. Some labels equal a subscription status, while
    // others, such as "future" or "bare", select a check on dates or on missing members.
    void coursesCoverEveryState_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("state");
        QTest::newRow("enrolled") << "pv-101"
                                  << "enrolled";
        QTest::newRow("allowed, four trainers, no rating") << "pv-102"
                                                           << "allowed";
        QTest::newRow("unenrolled") << "pv-103"
                                    << "unenrolled";
        QTest::newRow("expired through expiresAt") << "pv-104"
                                                   << "expired";
        QTest::newRow("ended through endDate") << "pv-105"
                                               << "ended";
        QTest::newRow("blocked") << "pv-106"
                                 << "blocked";
        QTest::newRow("draft") << "pv-107"
                               << "draft";
        QTest::newRow("starts later") << "pv-108"
                                      << "future";
        QTest::newRow("no thumbnail, no rating") << "pv-109"
                                                 << "bare";
    }
    void coursesCoverEveryState()
    {
        QFETCH(QString, id);
        QFETCH(QString, state);
        QVERIFY(m_courses.contains(id));
        const Json c = m_courses[id];
        const QDateTime now = QDateTime::currentDateTime();
        // The status is compared without regard to case. Draft is different: it sits in
        // productVariantStatus and is matched exactly.
        const QString sub = text(c["subscriptionStatus"]).toLower();
        if (state == "enrolled" || state == "allowed")
            QVERIFY(sub == state && when(c["startDate"]) < now);
        // Expired and ended mirror each other, so that each course exercises one date alone. For
        // pv-104 expiresAt has passed while endDate lies ahead; for pv-105 it is the other way
        // round.
        if (state == "expired")
            QVERIFY(when(c["expiresAt"]) < now && when(c["endDate"]) > now);
        if (state == "ended")
            QVERIFY(when(c["endDate"]) < now && when(c["expiresAt"]) > now);
        if (state == "unenrolled" || state == "blocked")
            QCOMPARE(sub, state);
        if (state == "draft")
            QCOMPARE(text(c["productVariantStatus"]), QString("Draft"));
        if (state == "future")
            QVERIFY(when(c["startDate"]) > now);
        // Two courses lack a rating: pv-102, which is otherwise an ordinary allowed course, and
        // pv-109, which also lacks a thumbnail.
        if (state == "bare" || state == "allowed")
            QVERIFY(c["rating"].is_null());
        if (state == "bare")
            QVERIFY(c["productVariantThumbnailPath"].is_null());
        // Holds for each of the states, so even a blocked or draft course has at least one item to
        // show.
        QVERIFY(c["productVariantItems"].is_array() && !c["productVariantItems"].empty());
    }

    void trainersAreUsersWithPictures()
    {
        // The trainers property is a JSON array stored as text, so it is parsed separately. Its
        // entries are user ids, which the loop below appends to /user/.
        const Json two = Json::parse(m_courses["pv-101"]["properties"]["trainers"].get<std::string>());
        const Json four = Json::parse(m_courses["pv-102"]["properties"]["trainers"].get<std::string>());
        QCOMPARE(two.size(), size_t(2));
        QCOMPARE(four.size(), size_t(4));
        QVERIFY(m_courses["pv-102"]["product"].is_string()); // a product sent as JSON text
        int pictures = 0;
        for (const Json &id : four) {
            const Answer u = m_client->get("/user/" + text(id));
            QCOMPARE(u.status, 200);
            if (!text(u.payload()["profilePicture"]).isEmpty())
                ++pictures;
        }
        // Three of the four trainers have a picture, leaving one without, so both cases are
        // present in the data.
        QCOMPARE(pictures, 3);
        QCOMPARE(m_client->get("/user/9999").status, 404);
    }

    void courseById()
    {
        const Answer a = m_client->get("/productvariant/pv-101");
        QCOMPARE(a.status, 200);
        QCOMPARE(a.payload()["productVariantItems"].size(), size_t(3));
        QCOMPARE(m_client->get("/productvariant/pv-999").status, 404);
    }

    // Looks at the listing of one chapter. The kinds are gathered in a set, so several children of
    // one kind count once, and a missing or an unexpected kind makes the comparison fail.
    void chapterHoldsEveryKind()
    {
        const Json chapter = m_client->get("/content/5100?Platform=desktop_web").payload();
        QSet<QString> kinds;
        bool processing = false;
        for (const Json &child : chapter["data"]["children"]) {
            kinds << text(child["type"]).toLower();
            QVERIFY(child["data"].is_null()); // rows fetch their own details
            // Properties are optional and stored as JSON text, so they are parsed only when
            // present as a string. A text without Status falls back to an empty string, and one
            // child with "Processing" is enough.
            if (child["extraProperties"].is_string())
                processing |=
                    Json::parse(child["extraProperties"].get<std::string>()).value("Status", "") == "Processing";
        }
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        QCOMPARE(kinds, (QSet<QString>{"recordedvideos", "studymaterial", "exam", "liveclass", "directory"}));
        QVERIFY(processing);
    }

    // Each row names the members its kind of content must have inside data. The names are
    // case-sensitive, and the spelling varies between kinds: "url" for videos, "Source" for
    // documents.
    void contentsCarryWhatTheirRowsRead_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("members");
        QTest::newRow("standard video") << 5101 << QStringList{"url", "viewUrl", "logsURL", "playbackId"};
        QTest::newRow("premium video") << 5102 << QStringList{"url", "viewUrl", "logsURL", "playbackId"};
        QTest::newRow("pdf") << 5104 << QStringList{"Source", "AllowDownload", "Type"};
        QTest::newRow("office document") << 5202 << QStringList{"Source", "Type"};
        QTest::newRow("VSS web page") << 5301 << QStringList{"Source", "viewUrl"};
        QTest::newRow("live class in the SDK")
            << 5106 << QStringList{"openInSDK", "meetingId", "password", "joining_Url", "registrantAllow"};
        QTest::newRow("live class by address") << 5204 << QStringList{"openInSDK", "joining_Url"};
    }
    void contentsCarryWhatTheirRowsRead()
    {
        QFETCH(int, id);
        QFETCH(QStringList, members);
        const Answer a = m_client->get(QString("/content/%1?Platform=desktop_web").arg(id));
        QCOMPARE(a.status, 200);
        // Only the presence of a member is checked, so a null value passes. The failing name is
        // printed, since a row lists several.
        for (const QString &m : members)
            QVERIFY2(a.payload()["data"].contains(m.toStdString()), qPrintable(m));
        QVERIFY(a.payload()["sequence"].is_number_integer());
    }

    void examActionsRedirectToServedPages_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mode");
        QTest::newRow("attempt") << "attempt_test" << 200 << "mode=attempt";
        QTest::newRow("results") << "view_testwise_report" << 200 << "mode=report";
        QTest::newRow("unknown action") << "delete_everything" << 400 << "";
    }
    void examActionsRedirectToServedPages()
    {
        QFETCH(QString, action);
        QFETCH(QString, mode);
        const Answer a = m_client->get("/content/5105?action=" + action);
        QTEST(a.status, "status");
        // The refused action has no redirect to follow, so the row ends after its status check.
        if (mode.isEmpty())
            return;
        const QString redirect = text(a.payload()["data"]["redirectUrl"]);
        QVERIFY(redirect.endsWith(mode));
        // A new client that has not signed in fetches the page, so the redirect target must open
        // without the user's session.
        const Answer page = DemoClient(m_server->baseUrl()).call("GET", redirect);
        QCOMPARE(page.status, 200);
        QVERIFY(page.header("Content-Type").startsWith("text/html"));
    }

    // The window runs from 30 minutes ago to 48 hours ahead. The times contain spaces and colons,
    // hence the percent-encoding.
    void upcomingListsLiveClassesOfTheWindow()
    {
        const QDateTime now = QDateTime::currentDateTime();
        const QString f = "yyyy-MM-dd HH:mm:ss.zzz";
        const Answer a =
            m_client->get("/content/upcoming?StartDate=" + QUrl::toPercentEncoding(now.addSecs(-1800).toString(f))
                          + "&EndDate=" + QUrl::toPercentEncoding(now.addSecs(48 * 3600).toString(f)));
        QCOMPARE(a.status, 200);
        QVERIFY(a.payload().size() >= 2);
        for (const Json &c : a.payload()) {
            QCOMPARE(text(c["type"]).toLower(), QString("liveclass"));
            // A class is judged by its end and not its start: one that began before the window but
            // is still running belongs in the list.
            QVERIFY(when(c["availableTo"]) > now.addSecs(-1800));
        }
        // Words in place of timestamps give 400 and not an empty list.
        QCOMPARE(m_client->get("/content/upcoming?StartDate=yesterday&EndDate=today").status, 400);
    }

    // --live-soon: one more live class, that many minutes after the start, listed and joinable.
    void liveSoonAddsAClassStartingThen()
    {
        demo::DemoSettings settings;
        settings.liveSoonMinutes = 11;
        // Taken before the server starts, because the class time is counted from the server's
        // start. Any startup delay therefore moves the class slightly later, which the tolerance
        // of 5 seconds below absorbs.
        const QDateTime started = QDateTime::currentDateTime();
        const auto server = startDemoServer(settings);
        DemoClient client(server->baseUrl());
        QVERIFY(!client.login("student").isEmpty());
        const QString f = "yyyy-MM-dd HH:mm:ss.zzz";
        // The 15-minute window contains the class at minute 11, and the expected size of one also
        // shows that no other live class falls into it.
        const Json listed = client
                                .get("/content/upcoming?StartDate=" + QUrl::toPercentEncoding(started.toString(f))
                                     + "&EndDate=" + QUrl::toPercentEncoding(started.addSecs(15 * 60).toString(f)))
                                .payload();
        QCOMPARE(listed.size(), size_t(1));
        QCOMPARE(text(listed[0]["title"]), QString("Live class starting soon"));
        // The expected start is 660 seconds after the noted time, so a difference from 655 to 665
        // seconds passes.
        QVERIFY(qAbs(started.addSecs(11 * 60).secsTo(when(listed[0]["availableFrom"]))) <= 5);
        // The listed id is used to fetch the content itself, which proves that the added class
        // exists beyond the listing and has a meeting page on this same server.
        const Json fetched = client.get("/content/" + text(listed[0]["id"]) + "?Platform=desktop_web").payload();
        QVERIFY(text(fetched["data"]["joining_Url"]).startsWith(server->baseUrl() + "/pages/meeting/"));
    }

    void premiumAddressDocumentNeedsNoHeaders()
    {
        const QString url = text(m_client->get("/content/5102?Platform=desktop_web").payload()["data"]["url"]);
        DemoClient bare(m_server->baseUrl());
        // Drops the client's default headers, so the request carries none of the tokens the API
        // calls use.
        bare.headers.clear();
        const Answer doc = bare.call("GET", url);
        QCOMPARE(doc.status, 200);
        QVERIFY(text(doc.json["dashMaster"]).endsWith(".mpd"));
        QVERIFY(text(doc.json["hlsMaster"]).endsWith(".m3u8"));
        QCOMPARE(bare.call("GET", m_server->baseUrl() + "/media/no-such-file.webm").status, 404);
        // The encoded segments decode to "..", and the answer is the same 404 as for a missing
        // file.
        QCOMPARE(bare.call("GET", m_server->baseUrl() + "/media/%2E%2E/%2E%2E/etc/passwd").status, 404);
    }

    // Media files answer byte ranges under their validator, so an interrupted download continues.
    void mediaAnswersByteRanges_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<QByteArray>("ifRange"); // "current", "stale" or ""
        QTest::addColumn<int>("status");
        QTest::newRow("whole file") << QByteArray() << QByteArray() << 200;
        QTest::newRow("from an offset") << QByteArray("bytes=1000-") << QByteArray() << 206;
        QTest::newRow("a closed range") << QByteArray("bytes=10-19") << QByteArray() << 206;
        QTest::newRow("under the current ETag") << QByteArray("bytes=1000-") << QByteArray("current") << 206;
        QTest::newRow("under a stale ETag: the whole file") << QByteArray("bytes=1000-") << QByteArray("stale") << 200;
        QTest::newRow("past the end") << QByteArray("bytes=99999999-") << QByteArray() << 416;
    }
    void mediaAnswersByteRanges()
    {
        QFETCH(QByteArray, range);
        QFETCH(QByteArray, ifRange);
        QFETCH(int, status);
        const QString url = m_server->baseUrl() + "/media/handbook.pdf";
        DemoClient bare(m_server->baseUrl());
        bare.headers.clear();
        // The full file is fetched first and serves as the reference for the size, the bytes and
        // the ETag used below.
        const Answer whole = bare.call("GET", url);
        QCOMPARE(whole.status, 200);
        QCOMPARE(whole.header("Accept-Ranges"), QByteArray("bytes"));
        QVERIFY(!whole.header("ETag").isEmpty());
        QVERIFY(!whole.header("Last-Modified").isEmpty());
        // The digest covers the whole file and is written as Base64 between colons, the form of a
        // byte sequence in structured header fields.
        QCOMPARE(whole.header("Repr-Digest"),
                 "sha-256=:" + QCryptographicHash::hash(whole.body, QCryptographicHash::Sha256).toBase64() + ":");

        bare.setHeader("Range", range.isEmpty() ? QByteArray() : range);
        // An ETag includes its double quotes, so the stale one is written with them too. When the
        // tag does not match, the range is ignored and the full file comes back with 200, which
        // keeps a client from joining parts of two different files.
        if (!ifRange.isEmpty())
            bare.setHeader("If-Range", ifRange == "current" ? whole.header("ETag") : QByteArray("\"old\""));
        const Answer answer = bare.call("GET", url);
        QCOMPARE(answer.status, status);
        const QByteArray total = QByteArray::number(whole.body.size());
        if (status == 200)
            QCOMPARE(answer.body, whole.body);
        // With no range to report, the header gives a star and the total size, from which a client
        // can learn the real length.
        if (status == 416)
            QCOMPARE(answer.header("Content-Range"), "bytes */" + total);
        if (status == 206) {
            // Skips the 6 characters of "bytes=". For "bytes=10-19" the dash is at index 8, so
            // first is 10 and last is 19, and 19 - 10 + 1 gives 10 bytes because both ends are
            // included. An open range such as "bytes=1000-" ends at the size minus 1.
            const qint64 first = range.mid(6, range.indexOf('-') - 6).toLongLong();
            const qint64 last =
                range.endsWith('-') ? whole.body.size() - 1 : range.mid(range.indexOf('-') + 1).toLongLong();
            QCOMPARE(answer.body, whole.body.mid(first, last - first + 1));
            QCOMPARE(answer.header("Content-Range"),
                     "bytes " + QByteArray::number(first) + "-" + QByteArray::number(last) + "/" + total);
        }
    }

    // The course packs are large, may be downloaded, and are PDFs.
    void coursePacksMayBeSaved_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<qint64>("megabytes");
        QTest::newRow("5 MB") << "5302" << 5LL;
        QTest::newRow("20 MB") << "5303" << 20LL;
        QTest::newRow("50 MB") << "5304" << 50LL;
    }
    void coursePacksMayBeSaved()
    {
        QFETCH(QString, id);
        QFETCH(qint64, megabytes);
        const Json data = m_client->get("/content/" + id + "?Platform=desktop_web").payload()["data"];
        QCOMPARE_JSON(data["AllowDownload"], Json(true));
        DemoClient bare(m_server->baseUrl());
        bare.headers.clear();
        // Asks for the first 8 bytes, which is enough to see the PDF signature and the total size
        // without transferring up to 50 MB.
        bare.setHeader("Range", "bytes=0-7");
        const Answer head = bare.call("GET", text(data["Source"]));
        QCOMPARE(head.status, 206);
        QVERIFY(head.body.startsWith("%PDF-"));
        // Takes the number after the slash: "bytes 0-7/5242881" gives 5242881. The size must
        // exceed the stated megabytes, so for the 5 MB row 5242880 would fail and 5242881 passes.
        const qint64 total =
            head.header("Content-Range").mid(head.header("Content-Range").indexOf('/') + 1).toLongLong();
        QVERIFY2(total > megabytes * 1024 * 1024, head.header("Content-Range").constData());
    }

    // The accepted form has pairs of seconds in played and the current position as a string. The
    // second row is refused for sending 61 as a number, the third for a range with three entries.
    void playbackLogsAreKept_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("as the player sends it")
            << QByteArray(R"({"playbackID":"pb-5101","played":[[0,4],[60,61]],"currentPlaybackTimeInSeconds":"61.00"})")
            << 200;
        QTest::newRow("second as a number")
            << QByteArray(R"({"playbackID":"pb-5101","played":[],"currentPlaybackTimeInSeconds":61})") << 400;
        QTest::newRow("range of three") << QByteArray(
            R"({"playbackID":"pb-5101","played":[[0,1,2]],"currentPlaybackTimeInSeconds":"1.00"})")
                                        << 400;
        QTest::newRow("not JSON") << QByteArray("played=1") << 400;
    }
    void playbackLogsAreKept()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // The address is taken from the content and not built here, so this also checks that the
        // advertised logsURL accepts logs.
        const QString url = text(m_client->get("/content/5101?Platform=desktop_web").payload()["data"]["logsURL"]);
        // The rows share one server, so the count is noted before the request. A refused body must
        // leave it unchanged.
        const qsizetype before = m_server->data().playbackLogs.size();
        const Answer a = m_client->call("POST", url, body);
        QCOMPARE(a.status, status);
        QCOMPARE(m_server->data().playbackLogs.size(), before + (status == 200 ? 1 : 0));
    }

    // The endpoint takes an array of records, even for a single one. The same record sent bare is
    // refused, and so is an array whose record has just a contentID.
    void attendanceIsRecorded()
    {
        const Json record = {{"contentID", "5106"},
                             {"userID", "1001"},
                             {"status", "Present"},
                             {"attendedFrom", "Online"},
                             {"timeIn", "2026-12-14T10:00:00.000"},
                             {"isMarkLate", false},
                             {"isLeftEarly", false}};
        QCOMPARE(m_client->post("/LiveClassAttendance/Mark", Json::array({record})).status, 200);
        // Expects exactly one record on the shared server, so this holds as long as no other test
        // marks attendance before it.
        QCOMPARE(m_server->data().attendance.size(), qsizetype(1));
        QCOMPARE(m_client->post("/LiveClassAttendance/Mark", record).status, 400);
        QCOMPARE(m_client->post("/LiveClassAttendance/Mark", Json::array({{{"contentID", "5106"}}})).status, 400);
    }

    // Some rows carry an address in their query. It names no port and is not fetched by this test,
    // which looks at the page that is served and not at the document it would show.
    void viewerPagesAreServed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("video page") << "/pages/video/5101";
        QTest::newRow("office viewer") << "/op/embed.aspx?src=http://127.0.0.1/media/docs/syllabus.docx";
        QTest::newRow("pdf viewer") << "/pdf_application/web/viewer.html?pdfUrl=http://127.0.0.1/media/handbook.pdf";
        QTest::newRow("web material") << "/pages/material/5111";
        QTest::newRow("meeting") << "/pages/meeting/5204?pwd=x";
        QTest::newRow("privacy") << "/pages/privacy";
    }
    void viewerPagesAreServed()
    {
        QFETCH(QString, path);
        DemoClient browser(m_server->baseUrl());
        // Pages are requested without the API's headers, as a browser opening the address would
        // do.
        browser.headers.clear();
        const Answer a = browser.get(path);
        QCOMPARE(a.status, 200);
        QVERIFY(a.body.startsWith("<!DOCTYPE html>"));
    }

private:
    std::unique_ptr<demo::DemoServer> m_server;
    std::unique_ptr<DemoClient> m_client;
    // Filled once in initTestCase() and then read by the course tests; the entries are copies and
    // do not follow later changes on the server.
    QHash<QString, Json> m_courses;
};

// No window is needed, so the tests run on a QCoreApplication and work on machines without a
// display.
QTEST_GUILESS_MAIN(TstDemoCatalog)
#include "tst_demo_catalog.moc"
