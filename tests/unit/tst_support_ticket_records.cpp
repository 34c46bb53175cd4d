/*
 * Checks the support ticket code at three levels: JSON turned into records, request functions
 * awaited against a fake backend, and a store that signals changes while it fetches. Before each
 * test or data row the request log is emptied and a new signed-in environment is built, so request
 * counts start from zero. Several tests are tables: a `_data` slot fills rows and the slot of the
 * matching name runs once per row. Request tests register a canned reply first, then await the
 * call, then inspect what the server received. The store test instead runs the event loop until
 * the expected state appears.
 */
#include "exceptions/connection_failed_exception.h"
#include "exceptions/generic_message_exception.h"
#include "fake_backend.h"
#include "models/support_ticket_model.h"
#include "services/support_ticket.service.h"
#include "store/statuses.h"
#include "store/support_ticket.module.h"
#include "test_support.h"
#include <QtTest>

// Lets a canned reply be a column type in the data tables below, which go through Qt's meta-type
// system. The macro specialises a Qt template, so it must stay at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace {
// The ticket's own id is a number while the id of its service is a text; the expectations below
// depend on both. This is one bare object, so list payloads add the brackets themselves.
const QByteArray kTicket = R"({"id":42,"subject":"Cannot open video","body":"It stays black.","status":"Opened",)"
                           R"("createdAt":"2026-03-03T21:05:00Z","service":{"id":"7","title":"Technical Support"},)"
                           R"("lastTicketReply":{"reply":"On it","createdAt":"2026-03-04T08:00:00Z",)"
                           R"("user":{"firstName":"Support","lastName":"Team","type":"Management"}}})";

// Reduces a list to something QCOMPARE can check for length, order and content at once. A ticket
// without a subject still yields an entry, "-", so it cannot vanish from the count.
QStringList subjects(const QList<SupportTicketModel> &tickets)
{
    QStringList out;
    for (const SupportTicketModel &t : tickets)
        out << t.subject.value_or("-");
    return out;
}
} // namespace

// The ticket records, the six ticket requests and the ticket store, against a real HTTP server.
class TestSupportTickets : public QObject
{
    Q_OBJECT

    FakeBackend backend;
    // Declared after the backend and therefore destroyed before it: the environment never outlives
    // the server whose address it was given.
    std::unique_ptr<TestEnv> env;

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // see one another's requests.
    void init()
    {
        backend.clearRequests();
        // The new environment is constructed while the previous one still exists; only then does
        // the assignment destroy the old one. The constructor therefore cannot count on its
        // predecessor being gone.
        env = std::make_unique<TestEnv>(backend.baseUrl());
        // Must follow the creation of the environment it signs in. Tests that look for "Bearer
        // tok1" rely on this session.
        env->signIn(R"({"id":"u1","firstName":"Maya"})");
    }

    void readsTicket()
    {
        const SupportTicketModel t = SupportTicketModel::fromJson(parseJson(kTicket.constData()));
        // The fallbacks here differ from the expected values, so an absent member shows up as a
        // failed comparison: a missing id would read as -1, not 42.
        QCOMPARE(t.id.value_or(-1), 42);
        // Only the title survives from the nested service object; its id "7" is not kept in the
        // ticket.
        QCOMPARE(t.service.value_or(QString()), QString("Technical Support"));
        QCOMPARE(t.subject.value_or(QString()), QString("Cannot open video"));
        QCOMPARE(t.body.value_or(QString()), QString("It stays black."));
        // The names are lifted out of lastTicketReply.user into flat members of the ticket.
        QCOMPARE(t.lastPersonToInterveneFirstName.value_or(QString()), QString("Support"));
        QCOMPARE(t.lastPersonToInterveneLastName.value_or(QString()), QString("Team"));
        // The last reply is reduced to its time; the text "On it" and the user's type are dropped.
        // QVERIFY leaves the function on failure, so the dereference below is reached only when
        // there is a value.
        QVERIFY(t.lastTicketReply);
        QCOMPARE(t.lastTicketReply->value, QDateTime(QDate(2026, 3, 4), QTime(8, 0), Qt::UTC));
        QCOMPARE(t.createdAt->value, QDateTime(QDate(2026, 3, 3), QTime(21, 5), Qt::UTC));
        QVERIFY(t.isOpen());
        // Flat, in its own order, not the shape it was read from.
        QCOMPARE(toQ(t.toJson().dump()),
                 QString(R"({"id":42,"service":"Technical Support","subject":"Cannot open video",)"
                         R"("body":"It stays black.","lastPersonToInterveneFirstName":"Support",)"
                         R"("lastPersonToInterveneLastName":"Team","lastTicketReply":"2026-03-04 08:00:00.000Z",)"
                         R"("createdAt":"2026-03-03 21:05:00.000Z","status":"Opened"})"));
    }

    // Members that are missing, null or of the wrong type.
    void ticketMembers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        // In rows that are not readable this column and the ones after it are fillers: the test
        // returns before it compares them.
        QTest::addColumn<QString>("service");  // "<absent>" when absent
        // One column serves both names because they are absent together in each readable row.
        QTest::addColumn<QString>("lastName"); // first and last name of the last reply
        QTest::addColumn<bool>("hasLastReplyTime");
        QTest::newRow("last reply null") << QByteArray(R"({"id":1,"service":{"title":"B"},"lastTicketReply":null})")
                                         << true << "B"
                                         << "<absent>" << false;
        QTest::newRow("last reply missing, service null")
            << QByteArray(R"({"id":1,"service":null})") << true << "<absent>"
            << "<absent>" << false;
        // The time and the user are read independently: a reply without a user still gives its
        // time, while both names stay absent.
        QTest::newRow("last reply without user")
            << QByteArray(R"({"lastTicketReply":{"createdAt":"2026-01-02T03:04:05Z"}})") << true << "<absent>"
            << "<absent>" << true;
        QTest::newRow("service without title") << QByteArray(R"({"service":{"id":"3"}})") << true << "<absent>"
                                               << "<absent>" << false;
        QTest::newRow("everything missing") << QByteArray("{}") << true << "<absent>"
                                            << "<absent>" << false;
        // No conversion is attempted: a text holding digits is refused as an id, just as 4.5 is
        // refused instead of being cut to 4.
        QTest::newRow("id as text") << QByteArray(R"({"id":"42"})") << false << ""
                                    << "" << false;
        QTest::newRow("id fractional") << QByteArray(R"({"id":4.5})") << false << ""
                                       << "" << false;
        QTest::newRow("service as text") << QByteArray(R"({"service":"Billing"})") << false << ""
                                         << "" << false;
        QTest::newRow("title a number") << QByteArray(R"({"service":{"title":5}})") << false << ""
                                        << "" << false;
        QTest::newRow("status a number") << QByteArray(R"({"status":1})") << false << ""
                                         << "" << false;
        // A date that cannot be read makes the whole ticket unreadable; it is not treated like a
        // missing date.
        QTest::newRow("created not a date") << QByteArray(R"({"createdAt":"yesterday"})") << false << ""
                                            << "" << false;
        QTest::newRow("last reply a list") << QByteArray(R"({"lastTicketReply":[]})") << false << ""
                                           << "" << false;
        QTest::newRow("not an object") << QByteArray("[1]") << false << ""
                                       << "" << false;
    }
    void ticketMembers()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QString, service);
        QFETCH(QString, lastName);
        QFETCH(bool, hasLastReplyTime);
        // Parsed outside the exception check, so that check can only be met by fromJson refusing
        // the content, not by malformed JSON text.
        const Json parsed = parseJson(json.constData());
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(std::exception, SupportTicketModel::fromJson(parsed));
            return;
        }
        const SupportTicketModel t = SupportTicketModel::fromJson(parsed);
        QCOMPARE(t.service.value_or("<absent>"), service);
        QCOMPARE(t.lastPersonToInterveneFirstName.value_or("<absent>"), lastName);
        QCOMPARE(t.lastPersonToInterveneLastName.value_or("<absent>"), lastName);
        QCOMPARE(t.lastTicketReply.has_value(), hasLastReplyTime);
    }

    void readsReplyAndService()
    {
        // As with the ticket, the nested user is flattened: first name, last name and type become
        // members of the reply itself, and toJson writes them in front of the text and time.
        const SupportTicketReplyModel r = SupportTicketReplyModel::fromJson(parseJson(
            R"({"reply":"Hi","createdAt":"2026-03-04T08:00:00Z","user":{"firstName":"A","lastName":"B","type":"Management"}})"));
        QCOMPARE(r.firstName.value_or(QString()), QString("A"));
        QCOMPARE(r.lastName.value_or(QString()), QString("B"));
        QVERIFY(r.isByManagement());
        QCOMPARE(toQ(r.toJson().dump()),
                 QString(R"({"firstName":"A","lastName":"B","type":"Management","reply":"Hi",)"
                         R"("createdAt":"2026-03-04 08:00:00.000Z"})"));
        // The type is compared with its case: "Management" counts as management, "management" does
        // not.
        QVERIFY(!SupportTicketReplyModel::fromJson(parseJson(R"({"user":{"type":"management"}})")).isByManagement());
        // A null user is read like a missing one, whereas a member of the wrong type, such as the
        // number 7 as reply text, throws.
        QVERIFY(!SupportTicketReplyModel::fromJson(parseJson(R"({"user":null})")).firstName);
        QVERIFY_THROWS_EXCEPTION(std::exception, SupportTicketReplyModel::fromJson(parseJson(R"({"reply":7})")));

        const SupportTicketServiceModel s = SupportTicketServiceModel::fromJson(parseJson(R"({"id":"3","title":"X"})"));
        QCOMPARE(toQ(s.toJson().dump()), QString(R"({"id":"3","title":"X"})"));
        // The service id is a text, unlike the ticket's.
        QVERIFY_THROWS_EXCEPTION(std::exception, SupportTicketServiceModel::fromJson(parseJson(R"({"id":3})")));
    }

    // The list address for each filter pair: absent filters are left out, values are
    // percent-encoded so that a value cannot add members of its own to the query.
    void listQuery_data()
    {
        QTest::addColumn<QString>("service"); // "<absent>" for no filter
        QTest::addColumn<QString>("status");
        // The address as it went over the wire, still percent-encoded; the next column holds what
        // the server gets after decoding.
        QTest::addColumn<QByteArray>("rawPath");
        QTest::addColumn<QString>("decodedService");
        QTest::newRow("none") << "<absent>"
                              << "<absent>" << QByteArray("/support/ticket") << "";
        QTest::newRow("service") << "7"
                                 << "<absent>" << QByteArray("/support/ticket?TicketServiceID=7") << "7";
        QTest::newRow("status") << "<absent>"
                                << "Closed" << QByteArray("/support/ticket?Status=Closed") << "";
        QTest::newRow("both") << "7"
                              << "Opened" << QByteArray("/support/ticket?TicketServiceID=7&Status=Opened") << "7";
        // The space becomes %20, "&" becomes %26 and "=" becomes %3D. Left unencoded, this service
        // would end at "a b" and put a second Status member, Closed, into the query beside the
        // real Opened.
        QTest::newRow("service needing encoding")
            << "a b&Status=Closed"
            << "Opened" << QByteArray("/support/ticket?TicketServiceID=a%20b%26Status%3DClosed&Status=Opened")
            << "a b&Status=Closed";
    }
    void listQuery()
    {
        QFETCH(QString, service);
        QFETCH(QString, status);
        QFETCH(QByteArray, rawPath);
        QFETCH(QString, decodedService);
        // Registered without a query, since the one stub has to answer each row, filtered or not.
        backend.on("GET", "/support/ticket", FakeBackend::payload("[]"));
        // Only the marker "<absent>" turns into no filter; an empty text would still be passed on
        // as a filter that is present.
        auto opt = [](const QString &v) { return v == "<absent>" ? std::nullopt : std::optional<QString>(v); };
        // The status comes first here, although the table and the address put the service first.
        // Both parameters take the same type, so the compiler would not notice a swap; the
        // expected addresses do.
        const auto list = awaitTask(SupportTicketService::getSupportTicketList(opt(status), opt(service)));
        QVERIFY(list);
        const auto requests = backend.requestsTo("/support/ticket");
        // Checked before indexing: QCOMPARE returns on failure, so requests[0] is not touched when
        // nothing arrived.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].rawPath, rawPath);
        QCOMPARE(requests[0].query.queryItemValue("TicketServiceID", QUrl::FullyDecoded), decodedService);
        QCOMPARE(requests[0].header("Authorization"), QByteArray("Bearer tok1"));
    }

    // What each list request gives for each reply: a list (empty included) or nothing.
    void listReading_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<int>("count"); // -1: nothing
        QTest::newRow("two") << FakeBackend::payload("[" + kTicket + R"(,{"id":2,"subject":"B"}])") << 2;
        QTest::newRow("empty array") << FakeBackend::payload("[]") << 0;
        QTest::newRow("error reply") << FakeBackend::error(400, "1004", "No ticket") << -1;
        // An error wins over a payload, even with status 200 and a payload that would be a valid
        // empty list.
        QTest::newRow("error beside payload")
            << FakeBackend::Reply{200, R"({"payload":[],"error":{"errorCode":"1","message":"m"}})"} << -1;
        QTest::newRow("no payload") << FakeBackend::Reply{200, "{}"} << -1;
        QTest::newRow("payload not a list") << FakeBackend::payload(R"({"id":1})") << -1;
        // One bad element costs the whole list; the good ticket before it is not returned alone.
        // The second element has a wrong type for both the ticket and the reply record, and the
        // service record already refuses the integer id of the first.
        QTest::newRow("one unreadable element")
            << FakeBackend::payload(R"([{"id":1},{"subject":5,"reply":5,"title":5}])") << -1;
        QTest::newRow("not JSON") << FakeBackend::Reply{200, "<html>"} << -1;
        QTest::newRow("dropped") << FakeBackend::dropped() << -1;
    }
    void listReading()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, count);
        // The same reply is set for three addresses, so one row drives three list requests through
        // the same cases.
        backend.on("GET", "/support/ticket", reply);
        backend.on("GET", "/support/ticket/5/reply", reply);
        backend.on("GET", "/support/ticket/service", reply);
        const auto tickets = awaitTask(SupportTicketService::getSupportTicketList(std::nullopt, std::nullopt));
        // Mapping "nothing" to -1 keeps it apart from an empty list, which gives 0.
        QCOMPARE(tickets ? int(tickets->size()) : -1, count);
        const auto replies = awaitTask(SupportTicketService::getSupportReplyList("5"));
        const auto services = awaitTask(SupportTicketService::getSupportServiceList());
        // Replies and services are read the same way; a ticket-shaped element is a valid reply
        // record too, and the ticket with the integer id is no service record.
        if (count <= 0) {
            QCOMPARE(replies ? int(replies->size()) : -1, count);
            QCOMPARE(services ? int(services->size()) : -1, count);
        } else {
            QCOMPARE(replies ? int(replies->size()) : -1, count);
            QVERIFY(!services);
        }
    }

    // The three writes: their addresses, bodies and sign-in header, and true, false or the
    // failure passed on.
    void writes_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("outcome"); // "true", "false", "generic", "connection"
        QTest::newRow("payload") << FakeBackend::payload(R"({"id":9})") << "true";
        // What counts is that the payload member is there, not what it holds: null is a success,
        // while the empty object of the next row is not.
        QTest::newRow("null payload") << FakeBackend::payload("null") << "true";
        QTest::newRow("no payload") << FakeBackend::Reply{200, "{}"} << "false";
        // With status 200 an error gives false, even beside a payload. The 400 of the next row is
        // raised as an exception instead.
        QTest::newRow("error and payload")
            << FakeBackend::Reply{200, R"({"payload":{},"error":{"errorCode":"1","message":"m"}})"} << "false";
        QTest::newRow("error reply") << FakeBackend::error(400, "1051", "This ticket is closed.") << "generic";
        QTest::newRow("dropped") << FakeBackend::dropped() << "connection";
    }
    void writes()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, outcome);
        backend.on("POST", "/support/ticket/12/closed", reply);
        backend.on("POST", "/support/ticket/12/reply", reply);
        backend.on("POST", "/support/ticket", reply);
        // Folds a result or a failure into one text so it can be compared with the table.
        // Exceptions of other types are not caught here and so fail the test. Each call finishes
        // its request before the next line starts another.
        auto run = [&](QCoro::Task<bool> &&task) -> QString {
            try {
                return awaitTask(std::move(task)) ? "true" : "false";
            } catch (const GenericMessageException &) {
                return "generic";
            } catch (const ConnectionFailedException &) {
                return "connection";
            }
        };
        // The reply goes first, on fresh default headers: it is sent without the session.
        QCOMPARE(run(SupportTicketService::createSupportTicketReply("12", "abc")), outcome);
        QCOMPARE(run(SupportTicketService::closeSupportTicket("12")), outcome);
        QCOMPARE(run(SupportTicketService::createSupportTicket("", "Sub", "Text")), outcome);

        // The network layer may send a request again on a connection closed before any answer.
        const auto replies = backend.requestsTo("/support/ticket/12/reply");
        // Only the first recorded request is examined, and no exact count is required, because in
        // the "dropped" row the same write may arrive more than once.
        QVERIFY(!replies.isEmpty());
        QCOMPARE(replies[0].body, QByteArray(R"({"reply":"abc"})"));
        QVERIFY(replies[0].header("Authorization").isEmpty());
        const auto closes = backend.requestsTo("/support/ticket/12/closed");
        QVERIFY(!closes.isEmpty());
        QVERIFY(closes[0].body.isEmpty());
        QCOMPARE(closes[0].header("Authorization"), QByteArray("Bearer tok1"));
        const auto creates = backend.requestsTo("/support/ticket");
        QVERIFY(!creates.isEmpty());
        // Listing and creating share one address, so the method is what tells this request from a
        // list request.
        QCOMPARE(creates[0].method, QString("POST"));
        QCOMPARE(creates[0].body, QByteArray(R"({"subject":"Sub","serviceID":"","body":"Text"})"));
        QCOMPARE(creates[0].header("Authorization"), QByteArray("Bearer tok1"));
    }

    // The ids go into the path as one encoded segment.
    void ticketIdInPath()
    {
        // Both spellings get a reply, so the call completes however the id is encoded and the raw
        // path below decides the result. An unencoded "a/b" would split into two segments and
        // address something else.
        backend.on("GET", "/support/ticket/a/b/reply", FakeBackend::payload("[]"));
        backend.on("GET", "/support/ticket/a%2Fb/reply", FakeBackend::payload("[]"));
        awaitTask(SupportTicketService::getSupportReplyList("a/b"));
        QCOMPARE(backend.requests().size(), 1);
        QCOMPARE(backend.requests()[0].rawPath, QByteArray("/support/ticket/a%2Fb/reply"));
    }

    // The store returns at once with the list it holds, says "Fectching" until a list arrives,
    // and keeps the last list (and "Fectching") when none does.
    void storeFetch()
    {
        SupportTicketState &store = *StoreRegistry::instance().supportTicketState();
        // The counts and statuses below assume a store that has not fetched yet, so this is
        // verified before anything is triggered.
        QCOMPARE(store.status(), QString(Status::None));
        int notified = 0;
        // Connected before the first fetch, because the first signal is emitted inside that call
        // and would otherwise be missed.
        connect(&store, &BaseState::changed, this, [&] { ++notified; });

        backend.on("GET", "/support/ticket", FakeBackend::payload("[" + kTicket + "]"));
        const QList<SupportTicketModel> returned = store.fetchSupportTickets();
        QVERIFY(returned.isEmpty());
        QCOMPARE(store.status(), QString(Status::Fetching));
        // The switch to fetching is announced before the call returns, without the event loop
        // having run.
        QCOMPARE(notified, 1);
        QVERIFY(waitForStatus(store, Status::Fetched));
        // The arriving list and the new status share one signal, so the total goes from 1 to 2,
        // not to 3.
        QCOMPARE(notified, 2);
        QCOMPARE(subjects(store.supportTicketsList()), QStringList{"Cannot open video"});

        // A failed fetch changes nothing but the status it set first.
        backend.on("GET", "/support/ticket", FakeBackend::error(500, "1", "down"));
        // The service comes first and the status second, the reverse of the service function's
        // parameters; the raw path checked below pins this order.
        const QList<SupportTicketModel> held = store.fetchSupportTickets("7", "Opened");
        QCOMPARE(subjects(held), QStringList{"Cannot open video"});
        // The log still holds the first fetch, so the second request is recognised by a total of
        // 2.
        QVERIFY(waitFor([&] { return backend.requestsTo("/support/ticket").size() == 2; }));
        // A failed fetch gives no signal to wait for. Running events for a while gives the error
        // reply time to be handled before the checks that nothing changed.
        runEventsFor(200);
        QCOMPARE(store.status(), QString(Status::Fetching));
        // The third signal is the switch to fetching; the failure itself adds none.
        QCOMPARE(notified, 3);
        QCOMPARE(subjects(store.supportTicketsList()), QStringList{"Cannot open video"});
        QCOMPARE(backend.requestsTo("/support/ticket")[1].rawPath,
                 QByteArray("/support/ticket?TicketServiceID=7&Status=Opened"));

        // An empty list is a list.
        backend.on("GET", "/support/ticket", FakeBackend::payload("[]"));
        store.fetchSupportTickets();
        // The status is still fetching from the failed attempt, so this wait cannot succeed on a
        // leftover value and does prove that the store recovers.
        QVERIFY(waitForStatus(store, Status::Fetched));
        QVERIFY(store.supportTicketsList().isEmpty());
    }

private:
    static bool waitForStatus(const BaseState &store, const QString &status)
    {
        return waitFor([&] { return store.status() == status; });
    }
    // Runs the event loop in short turns so that network replies and coroutines can proceed on
    // this same thread; a plain sleep would block them. Gives up after `ms` milliseconds.
    template <typename F> static bool waitFor(F condition, int ms = 10000)
    {
        QDeadlineTimer deadline(ms);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        // Evaluated once more, so a condition that came true during the last turn still counts
        // even though the deadline has passed.
        return condition();
    }
};

// Creates a core application, which networking and the event loop need, without requiring a
// display. The .moc file has to be included after the class, because the Q_OBJECT class lives in
// this source file.
QTEST_GUILESS_MAIN(TestSupportTickets)
#include "tst_support_ticket_records.moc"
