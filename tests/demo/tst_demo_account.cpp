// Contract of the demo server's profile, picture upload, forms and support tickets.
#include "demo_client.h"
#include "demo_data.h"
#include <QTest>

namespace {
// Gives "" for anything but a string, so a wrong type fails the comparison instead of throwing.
QString text(const Json &j)
{
    return j.is_string() ? QString::fromStdString(j.get<std::string>()) : QString();
}
} // namespace

// Each test talks to a server of its own over HTTP, so the tickets, forms and profile one test
// changes do not reach the next.
class TstDemoAccount : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, which is why exact ids and
    // counts can be expected below.
    void init()
    {
        m_server = startDemoServer();
        m_client = std::make_unique<DemoClient>(m_server->baseUrl());
        QVERIFY(!m_client->login("student").isEmpty());
    }

    void profileSaveKeepsWhatIsNull()
    {
        // The nulls stand for fields to leave alone: lastName is sent as null and is still "Patel"
        // afterwards, while firstName and mobile change. The number sent as mobile is read back as
        // phone.
        Json body = {{"id", "1001"},           {"username", nullptr},       {"firstName", "Mia"},
                     {"lastName", nullptr},    {"email", nullptr},          {"mobile", "+15550199999"},
                     {"role", "Admin"},        {"status", nullptr},         {"city", nullptr},
                     {"countryCode", nullptr}, {"profilePicture", nullptr}, {"extraProperties", nullptr}};
        QCOMPARE(m_client->put("/user/profile", body).status, 200);
        const Json me = m_client->get("/user/me").payload();
        QCOMPARE(text(me["firstName"]), QString("Mia"));
        QCOMPARE(text(me["lastName"]), QString("Patel"));
        QCOMPARE(text(me["phone"]), QString("+15550199999"));
        QCOMPARE(text(me["role"]), QString("Student")); // not editable
        // The same body with another user's id is refused as forbidden, not as malformed.
        body["id"] = "1002";
        QCOMPARE(m_client->put("/user/profile", body).status, 403);
        // A number where a string belongs is a malformed request.
        QCOMPARE(m_client->put("/user/profile", Json{{"firstName", 5}}).status, 400);
    }

    void uploadedPictureIsServedBack()
    {
        // Kept as bytes so that the download can be compared with exactly what was sent.
        const QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto &[name, value] : {std::pair{"Type", "Image"}, std::pair{"Entity", "User"}}) {
            QHttpPart field;
            field.setHeader(QNetworkRequest::ContentDispositionHeader, QString("form-data; name=\"%1\"").arg(name));
            field.setBody(value);
            multipart->append(field);
        }
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"; filename=\"me.png\"");
        // A deliberately general type: the picture must still come back as image/png below, so the
        // server cannot just repeat what the upload declared.
        file.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
        file.setBody(png);
        multipart->append(file);
        const Answer a = m_client->call("POST", "/file/upload", {}, multipart);
        // The network manager does not take ownership of a multipart, and its data has to last
        // through the request; call() has already waited for that.
        delete multipart;
        QCOMPARE(a.status, 201);
        const QString url = text(a.payload());
        QVERIFY(url.startsWith(m_server->baseUrl() + "/media/uploads/"));
        // A second client without headers shows that the picture's address works without a session
        // token.
        DemoClient browser(m_server->baseUrl());
        browser.headers.clear();
        const Answer picture = browser.get(url);
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.body, png);
        QCOMPARE(picture.header("Content-Type"), QByteArray("image/png"));

        // The default JSON content type goes out here, so the body is no multipart form and is
        // refused.
        QCOMPARE(m_client->call("POST", "/file/upload", "plain").status, 400);
    }

    void formIsAskedUntilSubmitted()
    {
        // The student has no form to fill in, which is an empty array and not an error.
        QCOMPARE_JSON(m_client->post("/Form?Entity=user&Event=login", nullptr).payload(), Json::array());
        QVERIFY(!m_client->login("form").isEmpty());
        const Json forms = m_client->call("POST", "/Form?Entity=user&Event=login").payload();
        QCOMPARE(forms.size(), size_t(1));
        // A set, because neither the order of the fields nor repeated types matter here.
        QSet<QString> types;
        for (const Json &f : forms[0]["fields"])
            types << text(f.contains("type") ? f["type"] : f["Type"]).toLower();
        QCOMPARE(types, (QSet<QString>{"text", "textarea", "number", "date", "tel", "checkbox", "radio", "select"}));

        const Json id = forms[0]["id"];
        // The data field is a string that itself holds JSON, so the server has to parse it
        // separately: bad content gives 400, an unknown form 404.
        QCOMPARE(m_client->post("/Form/Submission", {{"formID", id}, {"data", "not json"}}).status, 400);
        QCOMPARE(m_client->post("/Form/Submission", {{"formID", "frm-0"}, {"data", "{}"}}).status, 404);
        const Answer sent = m_client->post("/Form/Submission", {{"formID", id}, {"data", R"({"preferredName":"Om"})"}});
        QCOMPARE(sent.status, 200);
        QCOMPARE_JSON(sent.json["status"], Json("Success"));
        QVERIFY(sent.json.contains("payload"));
        // The same question that returned one form before the submission now returns none.
        QCOMPARE_JSON(m_client->call("POST", "/Form?Entity=user&Event=login").payload(), Json::array());
    }

    // Qt Test pairs this with ticketFilters() by name and runs that once per row. Filters combine:
    // service 3 with "Opened" leaves ticket 3, while service 2 with "Opened" leaves nothing.
    void ticketFilters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("all, newest first") << "" << QList<int>{3, 2, 1};
        QTest::newRow("by service") << "?TicketServiceID=1" << QList<int>{1};
        QTest::newRow("closed") << "?Status=Closed" << QList<int>{2};
        QTest::newRow("service and status") << "?TicketServiceID=3&Status=Opened" << QList<int>{3};
        QTest::newRow("nothing matches") << "?TicketServiceID=2&Status=Opened" << QList<int>{};
    }
    void ticketFilters()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, ids);
        // A list and not a set, so the newest-first order is checked along with the ids.
        QList<int> got;
        for (const Json &t : m_client->get("/support/ticket" + query).payload())
            got << t["id"].get<int>();
        QCOMPARE(got, ids);
    }

    // Follows one ticket from creation through a reply to its closing; the steps depend on each
    // other and must keep their order.
    void ticketLifecycle()
    {
        QCOMPARE(m_client->get("/support/ticket/service").payload().size(), size_t(3));
        const Json first = m_client->get("/support/ticket/1/reply").payload();
        QCOMPARE(first.size(), size_t(2));
        QCOMPARE_JSON(first[1]["user"]["type"], Json("Management"));
        // The first entry is the newest ticket, number 3, which has no reply yet; the field is
        // present but null.
        QVERIFY(m_client->get("/support/ticket").payload()[0]["lastTicketReply"].is_null());

        const Answer created =
            m_client->post("/support/ticket", {{"subject", "Lost password"}, {"serviceID", "1"}, {"body", "Help"}});
        QCOMPARE(created.status, 200);
        // The answer carries the id as a number, while the request above sends serviceID as a
        // string.
        const QString id = QString::number(created.payload()["id"].get<int>());
        // A service that does not exist is refused and creates no ticket.
        QCOMPARE(m_client->post("/support/ticket", {{"subject", "x"}, {"serviceID", "42"}, {"body", "y"}}).status, 400);
        QCOMPARE(m_client->post("/support/ticket/" + id + "/reply", {{"reply", "abc"}}).status, 200);
        QCOMPARE_JSON(m_client->get("/support/ticket/" + id + "/reply").payload()[0]["reply"], Json("abc"));
        QCOMPARE_JSON(m_client->call("POST", "/support/ticket/" + id + "/closed").payload()["status"], Json("Closed"));
        // A closed ticket takes no more replies.
        QCOMPARE(m_client->post("/support/ticket/" + id + "/reply", {{"reply", "late"}}).status, 400);
        // Ticket 2 was closed from the start, and the one closed above makes two.
        QCOMPARE(m_client->get("/support/ticket?Status=Closed").payload().size(), size_t(2));

        // Another student sees none of these.
        QVERIFY(!m_client->login("form").isEmpty());
        QCOMPARE_JSON(m_client->get("/support/ticket").payload(), Json::array());
        // Another user's ticket is answered as not found, unlike the profile's 403.
        QCOMPARE(m_client->get("/support/ticket/1/reply").status, 404);
    }

private:
    // Declared before the client, so it is destroyed after it.
    std::unique_ptr<demo::DemoServer> m_server;
    std::unique_ptr<DemoClient> m_client;
};

// Runs without a GUI, yet provides the application object that the client's event loop needs.
QTEST_GUILESS_MAIN(TstDemoAccount)
#include "tst_demo_account.moc"
