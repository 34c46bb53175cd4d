/*
 * Loads the ticket list, detail and new-ticket screens offscreen and checks their texts, colours,
 * requests and navigation against scripted replies. Before each test, init() fixes the time zone
 * and the clock, signs a user in and scripts the default replies; a test then overrides the
 * replies it needs and opens a screen through openList(), openDetail() or openCreate(). Actions go
 * through the screen's controller or its buttons, and results are read from visible items, the
 * controller, the toast history and the backend's request log. The ticket list and the create
 * request share one path, so the log has to be split by method where both occur.
 */
#include "components/toaster.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/support_ticket.module.h"
#include "support/create_support_ticket_controller.h"
#include "support/support_ticket_controller.h"
#include "support/support_ticket_detail_controller.h"
#include "test_support.h"
#include "utils/clock.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <ctime>

// The import keeps the statically linked QML module registered, so the screens can load. The
// metatype declaration after it lets a scripted reply be a column in a test data table.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)
Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace {
// The second id contains an ampersand and a space on purpose: it must be encoded in a query string
// but sent unchanged in a JSON body.
const QByteArray kServices = R"([{"id":"1","title":"Technical Support"},{"id":"a&b c","title":"Odd"}])";
// Ticket 7: open in lower case, last answered by staff. Ticket 12345: closed, no reply, no
// service and no creation time.
const QByteArray kTickets =
    R"([{"id":7,"subject":"Cannot open video","status":"opened","createdAt":"2026-03-03T21:05:00Z",)"
    R"("service":{"id":"1","title":"Technical Support"},"lastTicketReply":{"createdAt":"2026-03-04T08:00:00Z",)"
    R"("user":{"firstName":"Support","lastName":null,"type":"Management"}}},)"
    R"({"id":12345,"subject":"Invoice","status":"CLOSED","service":null,"lastTicketReply":null}])";
// The third reply tests the fallbacks: it has no text and no creation time, and its user type is
// "management" in lower case, which must not count as "Management".
const QByteArray kReplies =
    R"([{"reply":"It is black","createdAt":"2026-03-03T21:15:00Z","user":{"firstName":"Maya","lastName":"Patel","type":"Student"}},)"
    R"({"reply":"Try now","createdAt":"2026-03-04T08:00:00Z","user":{"firstName":"Support","lastName":"Team","type":"Management"}},)"
    R"({"reply":null,"user":{"firstName":"Bo","lastName":"Li","type":"management"}}])";

// The fixed "now": 14 December 2026 10:30 UTC.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 30), Qt::UTC);

// Changing TZ alone is not enough, because the C library may keep the zone it has already read;
// tzset() makes it read the variable again. The setting affects the whole process, so cleanup()
// puts UTC back.
void setZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Builds a ticket from just the fields a test cares about, so the detail screen can be opened
// without loading the list.
SupportTicketModel ticket(const QByteArray &json)
{
    return SupportTicketModel::fromJson(parseJson(json.constData()));
}

// Collects the text of the visible items with this name. Tests compare the complete list, so an
// unexpected extra item fails just as a wrong text does.
QStringList texts(QQuickItem *root, const char *name)
{
    QStringList out;
    for (QQuickItem *item : visibleItems(root, name))
        out << item->property("text").toString();
    return out;
}
} // namespace

// The ticket list, detail and new-ticket screens, rendered offscreen against a FakeBackend.
class TestSupportTickets : public QObject
{
    Q_OBJECT

    FakeBackend backend;
    // Rebuilt by init() for each test, while the backend lives as long as the test object. Being
    // declared after the backend, it is destroyed before the server whose address it was given.
    std::unique_ptr<TestEnv> env;

    // The screen's root exposes its controller as a property. The cast gives null for another
    // controller type, and the host must have loaded its screen, since the pointer is used
    // unchecked.
    template <typename C> static C *controllerOf(const ScreenHost &host)
    {
        return qobject_cast<C *>(host.screen()->property("controller").value<QObject *>());
    }
    // Returns once the first load has ended and the service list is filled. A failed service
    // request does not block this, because "All" is still in the list. If the QML did not load,
    // the wait is skipped and the caller reports the host's error.
    std::unique_ptr<ScreenHost> openList()
    {
        // The navigator's stack is set apart from the hosted QML, so that it matches what the
        // controller expects to find. "MyCourses" lies below as the screen to return to.
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        Navigator::instance()->pushNamed(Route::SupportTicket);
        auto host = std::make_unique<ScreenHost>("support/SupportTicket.qml", QSize(700, 900));
        if (host->screen())
            waitFor([&] {
                return controllerOf<SupportTicketController>(*host)->loadState()
                    != SupportTicketController::LoadState::Loading
                    && !controllerOf<SupportTicketController>(*host)->services().isEmpty();
            });
        return host;
    }
    // The ticket is given twice: as the route's argument for the navigator and as the "argument"
    // property the hosted screen reads. It does not wait for the replies, so a test that needs
    // them must do so itself.
    std::unique_ptr<ScreenHost> openDetail(const SupportTicketModel &t)
    {
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        Navigator::instance()->pushNamed(Route::SupportTicketDetail, QVariant::fromValue(t));
        auto host = std::make_unique<ScreenHost>("support/SupportTicketDetail.qml", QSize(700, 1400),
                                                 QVariantMap{{"argument", QVariant::fromValue(t)}});
        return host;
    }
    // Puts the new-ticket route above "MyCourses", so a successful create that closes the screen
    // shows as a return to "MyCourses".
    std::unique_ptr<ScreenHost> openCreate()
    {
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        Navigator::instance()->pushNamed(Route::CreateSupportTicket);
        return std::make_unique<ScreenHost>("support/CreateSupportTicket.qml", QSize(700, 900));
    }
    // Emits the button's signal directly, without mouse events. This would also work on a disabled
    // button, so the enabled state is checked first. A failed check is recorded for the running
    // test but returns only from this helper.
    static void press(QQuickItem *root, const char *name)
    {
        QQuickItem *button = visibleItems(root, name).value(0);
        QVERIFY2(button, name);
        QVERIFY2(button->isEnabled(), name);
        QMetaObject::invokeMethod(button, "clicked");
    }
    // Matches the path without its query, so filtered requests count too, while the service and
    // reply paths do not. It includes the POST of a new ticket as well as the GET of the list.
    QList<FakeBackend::Request> listRequests() const { return backend.requestsTo("/support/ticket"); }

private slots:
    // Chosen before a screen loads, because the Controls style cannot be changed once it is in
    // use.
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    // Runs before every test function and every data row.
    void init()
    {
        setZone("UTC");
        // Screens show the current time where a ticket or reply has none, so without a fixed clock
        // those texts would change from run to run.
        Clock::setFixed(kNow);
        backend.clearRequests();
        env = std::make_unique<TestEnv>(backend.baseUrl());
        env->signIn(R"({"id":"u1","firstName":"Maya"})");
        ToastHost::instance()->clearHistory();
        // The backend keeps its scripts between tests. Setting the default GET replies again
        // undoes what an earlier test replaced, such as an empty list or a dropped connection.
        backend.on("GET", "/support/ticket/service", FakeBackend::payload(kServices));
        backend.on("GET", "/support/ticket", FakeBackend::payload(kTickets));
        backend.on("GET", "/support/ticket/7/reply", FakeBackend::payload(kReplies));
    }
    // Also runs after a failed test, so a fixed clock or a foreign zone cannot reach the next one.
    void cleanup()
    {
        Clock::reset();
        setZone("UTC");
    }

    // The cards: padded ids, badges by upper-cased status, "null" for a missing service or
    // name, times in the device's zone, and the current time where one is missing.
    void cardTexts_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QStringList>("times"); // last reply of 7, creation of 7, creation of 12345
        QTest::newRow("UTC") << QByteArray("UTC")
                             << QStringList{"4 March 26 08:00 AM", "3 March 26 09:05 PM", "14 December 26 10:30 AM"};
        // Kolkata is five and a half hours ahead of UTC. The creation at 21:05 on 3 March becomes
        // 02:35 on 4 March, so the date moves as well, and the fixed now of 10:30, used for ticket
        // 12345, becomes 16:00.
        QTest::newRow("Kolkata") << QByteArray(
            "Asia/Kolkata") << QStringList{"4 March 26 01:30 PM", "4 March 26 02:35 AM", "14 December 26 04:00 PM"};
    }
    void cardTexts()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, times);
        // Set before the list opens, so the card texts are produced in this zone from the start.
        setZone(zone);
        auto host = openList();
        QVERIFY2(host->screen(), qPrintable(host->error()));
        QQuickItem *root = host->screen();
        QCOMPARE(controllerOf<SupportTicketController>(*host)->loadState(), SupportTicketController::LoadState::Loaded);
        // Loaded data does not mean that the cards exist yet; the view creates them afterwards, so
        // wait for both.
        QVERIFY(waitFor([&] { return visibleItems(root, "SupportTicketItemWidget").size() == 2; }));
        // Ids are padded with zeros to four digits: 7 becomes 0007, while 12345 is longer already
        // and stays whole.
        QCOMPARE(texts(root, "ticketTitle"), (QStringList{"0007 - Cannot open video", "12345 - Invoice"}));
        QCOMPARE(texts(root, "ticketService"), (QStringList{"Technical Support", "null"}));
        QCOMPARE(texts(root, "statusBadgeText"), (QStringList{"OPENED", "CLOSED"}));
        const auto badges = visibleItems(root, "statusBadge");
        // Ticket 7 has the status "opened" in lower case and still gets the orange badge, so the
        // colour does not depend on the case in the data. Green stands for closed.
        QCOMPARE(badges[0]->property("color").value<QColor>(), QColor("#FF9800"));
        QCOMPARE(badges[1]->property("color").value<QColor>(), QColor("#4CAF50"));
        // Only ticket 7 has a last action; a missing last name reads null.
        QCOMPARE(texts(root, "ticketLastAction"), QStringList{"Last action: Support null"});
        QCOMPARE(texts(root, "ticketLastReplyTime"), QStringList{times[0]});
        // Two creation times but one last-reply time above: a missing creation time is filled in
        // with the current time, while a missing last reply leaves its line out.
        QCOMPARE(texts(root, "ticketCreatedTime"), (QStringList{times[1], times[2]}));
    }

    // The detail screen of ticket 7 and its replies, in two zones.
    void detailTexts_data()
    {
        // Replies use another date format than the ticket lines: "March 3 2026" with a full year,
        // against "3 March 26". The third entry in "replyTimes" is the fixed now, since that reply
        // has no creation time.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("lastModification");
        QTest::addColumn<QStringList>("replyTimes");
        QTest::newRow("UTC") << QByteArray("UTC") << "Created at: 3 March 26 09:05 PM"
                             << "Last Modification: Support null 4 March 26 08:00 AM"
                             << QStringList{"March 3 2026 09:15 PM", "March 4 2026 08:00 AM",
                                            "December 14 2026 10:30 AM"};
        // Shifted by five and a half hours, the first reply at 21:15 on 3 March falls on 4 March
        // at 02:45.
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata") << "Created at: 4 March 26 02:35 AM"
                                 << "Last Modification: Support null 4 March 26 01:30 PM"
                                 << QStringList{"March 4 2026 02:45 AM", "March 4 2026 01:30 PM",
                                                "December 14 2026 04:00 PM"};
    }
    void detailTexts()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, created);
        QFETCH(QString, lastModification);
        QFETCH(QStringList, replyTimes);
        setZone(zone);
        // Parses the same JSON the list uses, so index 0 is the open ticket 7 with a last reply
        // and index 1 the closed ticket 12345 without one.
        const QList<SupportTicketModel> tickets = [] {
            QList<SupportTicketModel> out;
            for (const Json &t : parseJson(kTickets.constData()))
                out << SupportTicketModel::fromJson(t);
            return out;
        }();
        auto host = openDetail(tickets[0]);
        QVERIFY2(host->screen(), qPrintable(host->error()));
        QQuickItem *root = host->screen();
        // The replies are loaded by a request of their own after the screen opens, so the three
        // items have to be awaited.
        QVERIFY(waitFor([&] { return visibleItems(root, "SupportTicketReplyItemWidget").size() == 3; }));
        // Not padded here.
        QCOMPARE(texts(root, "ticketHeading"), QStringList{"7 - Cannot open video"});
        QCOMPARE(texts(root, "statusBadgeText"), QStringList{"OPENED"});
        QCOMPARE(texts(root, "ticketCreated"), QStringList{created});
        QCOMPARE(texts(root, "ticketLastModification"), QStringList{lastModification});
        QCOMPARE(texts(root, "replyFrom"), (QStringList{"From Maya Patel", "From Support Team", "From Bo Li"}));
        // A missing reply text is displayed as the word "null", in the same way as a missing
        // service on a card.
        QCOMPARE(texts(root, "replyText"), (QStringList{"It is black", "Try now", "null"}));
        QCOMPARE(texts(root, "replyTime"), replyTimes);
        // Only the exact word "Management" tints a reply.
        const auto items = visibleItems(root, "SupportTicketReplyItemWidget");
        QCOMPARE(items[0]->property("color").value<QColor>(), QColor("white"));
        QCOMPARE(items[1]->property("color").value<QColor>(), QColor(0xDF, 0xEE, 0xF3));
        // The lower-case "management" reply stays white, like the student's.
        QCOMPARE(items[2]->property("color").value<QColor>(), QColor("white"));
        QVERIFY(!visibleItems(root, "correspondenceHeading").isEmpty());
        QVERIFY(!visibleItems(root, "replySection").isEmpty());

        // A closed ticket: green badge, no reply section; without replies no correspondence.
        auto closed = openDetail(tickets[1]);
        QVERIFY2(closed->screen(), qPrintable(closed->error()));
        // The checks that follow are mostly for things that must be absent, which gives nothing to
        // wait for. A fixed pause lets the screen settle before they run.
        runEventsFor(200);
        QCOMPARE(texts(closed->screen(), "ticketHeading"), QStringList{"12345 - Invoice"});
        // Read from the second host's screen; the first one is still alive and keeps its own
        // badge.
        QCOMPARE(visibleItems(closed->screen(), "statusBadge")[0]->property("color").value<QColor>(),
                 QColor("#4CAF50"));
        QVERIFY(visibleItems(closed->screen(), "replySection").isEmpty());
        QVERIFY(visibleItems(closed->screen(), "ticketLastModification").isEmpty());
        QVERIFY(visibleItems(closed->screen(), "correspondenceHeading").isEmpty());
    }

    // A drop-down change asks for the list with the filters that are not "all", encoded.
    void filterToQuery_data()
    {
        // "0" for the service and "All" for the status are the values that mean no filter. Each is
        // left out of the query, and with both set the path has no question mark.
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("rawPath");
        QTest::newRow("all, all") << "0"
                                  << "All" << QByteArray("/support/ticket");
        QTest::newRow("all, closed") << "0"
                                     << "Closed" << QByteArray("/support/ticket?Status=Closed");
        QTest::newRow("service, all") << "1"
                                      << "All" << QByteArray("/support/ticket?TicketServiceID=1");
        QTest::newRow("service, opened") << "1"
                                         << "Opened" << QByteArray("/support/ticket?TicketServiceID=1&Status=Opened");
        // The ampersand becomes %26 and the space %20. Sent raw, the ampersand would end the
        // parameter, and the backend would read the service id as "a".
        QTest::newRow("service needing encoding")
            << "a&b c"
            << "Opened" << QByteArray("/support/ticket?TicketServiceID=a%26b%20c&Status=Opened");
    }
    // Compares the raw path instead of a decoded query, because the encoding and the order of the
    // parameters are part of the check.
    void filterToQuery()
    {
        QFETCH(QString, service);
        QFETCH(QString, status);
        QFETCH(QByteArray, rawPath);
        auto host = openList();
        QVERIFY2(host->screen(), qPrintable(host->error()));
        auto *controller = controllerOf<SupportTicketController>(*host);
        // Opening asks once, unfiltered; services come with "All" first.
        QCOMPARE(listRequests().size(), 1);
        QCOMPARE(listRequests()[0].rawPath, QByteArray("/support/ticket"));
        // The two services from the backend plus the "All" entry that the controller puts in
        // front.
        QCOMPARE(controller->services().size(), 3);
        QCOMPARE(controller->services()[0].toMap().value("title"), QVariant("All"));
        QCOMPARE(controller->serviceDropdownValue(), QString("0"));
        QCOMPARE(controller->statusDropdownValue(), QString("All"));

        // The status first, then the service: the last request carries both.
        controller->setStatusFilter(status);
        controller->setServiceFilter(service);
        // The state returns to Loading at once, before a reply can arrive. The later wait for
        // Loaded therefore cannot be satisfied by the first load.
        QCOMPARE(controller->loadState(), SupportTicketController::LoadState::Loading);
        // One request for opening and one for each setter. The "all, all" row also reaches three,
        // so setting a filter to its present value still asks again.
        QVERIFY(waitFor([&] { return listRequests().size() == 3; }));
        QCOMPARE(listRequests()[2].rawPath, rawPath);
        QVERIFY(waitFor([&] { return controller->loadState() == SupportTicketController::LoadState::Loaded; }));
        // The drop-downs show the values chosen.
        QCOMPARE(findItem(host->screen(), "serviceFilter")->property("currentValue").toString(), service);
        // The service is compared by its value, as its label is a title, while a status is its own
        // label.
        QCOMPARE(findItem(host->screen(), "statusFilter")->property("currentText").toString(), status);
    }

    // An empty list says so; a list that does not load keeps the spinner; services that do not
    // load leave "All" alone.
    void emptyAndFailedLists()
    {
        // Replaces what init() scripted. It has to happen before openList(), which sends both
        // requests.
        backend.on("GET", "/support/ticket", FakeBackend::payload("[]"));
        backend.on("GET", "/support/ticket/service", FakeBackend::error(500, "1", "down"));
        auto host = openList();
        QVERIFY2(host->screen(), qPrintable(host->error()));
        auto *controller = controllerOf<SupportTicketController>(*host);
        // Empty is a state of its own next to Loaded; it is what makes the "noTickets" text
        // visible.
        QCOMPARE(controller->loadState(), SupportTicketController::LoadState::Empty);
        QVERIFY(findItem(host->screen(), "noTickets")->isVisible());
        QCOMPARE(controller->services().size(), 1);
        // With only "All" left, the drop-down still has a valid selection at index 0 and is not
        // blank.
        QCOMPARE(controller->serviceIndex(), 0);

        backend.on("GET", "/support/ticket", FakeBackend::dropped());
        controller->setStatusFilter("Opened");
        // At least two: the first load and the one caused by the filter. The exact number is left
        // open, as only a new request having gone out matters here.
        QVERIFY(waitFor([&] { return listRequests().size() >= 2; }));
        // Leaves time for the dropped connection to be noticed. The state must still be Loading
        // afterwards, so the failure is not shown as an empty list.
        runEventsFor(300);
        QCOMPARE(controller->loadState(), SupportTicketController::LoadState::Loading);
        QVERIFY(findItem(host->screen(), "ticketsLoading")->isVisible());
        QVERIFY(!findItem(host->screen(), "noTickets")->isVisible());
    }

    // A card opens its ticket; the add button opens the new-ticket screen.
    void cardAndAddButtonNavigate()
    {
        auto host = openList();
        QVERIFY2(host->screen(), qPrintable(host->error()));
        QVERIFY(waitFor([&] { return visibleItems(host->screen(), "SupportTicketItemWidget").size() == 2; }));
        QMetaObject::invokeMethod(visibleItems(host->screen(), "SupportTicketItemWidget")[1], "clicked");
        QCOMPARE(Navigator::instance()->currentScreen(), QString("SupportTicketDetail"));
        // Returns the stack to the list before the second half. The hosted list screen is not
        // affected by the navigator, so its add button can still be pressed.
        Navigator::instance()->pop();
        press(host->screen(), "addTicketButton");
        QCOMPARE(Navigator::instance()->currentScreen(), QString("CreateSupportTicket"));
    }

    // "Send Reply" is disabled until something is typed, and sends it.
    void replyButtonFollowsText()
    {
        backend.on("POST", "/support/ticket/7/reply", FakeBackend::payload("{}"));
        auto host = openDetail(ticket(R"({"id":7,"status":"Opened"})"));
        QVERIFY2(host->screen(), qPrintable(host->error()));
        QQuickItem *send = findItem(host->screen(), "sendReplyButton");
        // The field starts empty, so the button starts disabled; the focus checks below depend on
        // this.
        QVERIFY(!send->isEnabled());
        QQuickItem *field = findItem(host->screen(), "replyField");
        // Tab leaves the field for the next button that takes focus.
        field->forceActiveFocus();
        QTest::keyClick(&host->window(), Qt::Key_Tab);
        // A disabled button is skipped in the tab order, so focus moves past "Send Reply" to the
        // close button. Once text is typed, the same key stops at "Send Reply".
        QVERIFY(findItem(host->screen(), "closeTicketButton")->hasActiveFocus());
        field->forceActiveFocus();
        // Typed as real key events into the focused field, so the path from field to controller to
        // button state is covered, and not just the controller.
        typeText(&host->window(), "abc");
        QVERIFY(send->isEnabled());
        QTest::keyClick(&host->window(), Qt::Key_Tab);
        QVERIFY(send->hasActiveFocus());
        press(host->screen(), "sendReplyButton");
        // Three requests on this path: the GET when the screen opened, the POST and the GET that
        // reloads the replies after it.
        QVERIFY(waitFor([&] { return backend.requestsTo("/support/ticket/7/reply").size() == 3; }));
        QList<QByteArray> posted;
        for (const auto &r : backend.requestsTo("/support/ticket/7/reply"))
            if (r.method == "POST")
                posted << r.body;
        QCOMPARE(posted, QList<QByteArray>{R"({"reply":"abc"})"});
        // Clearing the field disables the button again, so the same reply cannot be sent twice by
        // a second press.
        QVERIFY(waitFor([&] { return field->property("text").toString().isEmpty(); }));
        QVERIFY(!send->isEnabled());
    }

    // A reply answered true clears the field and reloads the replies; false or a failure brings
    // the buttons back with the text kept and says it was not sent.
    void replyOutcomes_data()
    {
        // "true" and "false" both have status 200 and differ in the body: a wrapped payload counts
        // as success, a bare {} as a refusal. The other two rows are an error reply and a
        // connection that gives no reply.
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<bool>("sent");
        QTest::newRow("true") << FakeBackend::payload("{}") << true;
        QTest::newRow("false") << FakeBackend::Reply{200, "{}"} << false;
        QTest::newRow("error reply") << FakeBackend::error(400, "1051", "This ticket is closed.") << false;
        QTest::newRow("dropped") << FakeBackend::dropped() << false;
    }
    void replyOutcomes()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(bool, sent);
        backend.on("POST", "/support/ticket/7/reply", reply);
        auto host = openDetail(ticket(R"({"id":7,"status":"Opened"})"));
        QVERIFY2(host->screen(), qPrintable(host->error()));
        auto *controller = controllerOf<SupportTicketDetailController>(*host);
        // Waits for the replies of the first load, so that this GET is finished before the sending
        // state is looked at and is counted as one below.
        QVERIFY(waitFor([&] { return controller->replyCount() == 3; }));
        controller->setReplyText("Still black");
        // The task is kept instead of awaited at once, so the state in between can be seen: the
        // controller is loading and the spinner has become visible.
        auto task = controller->sendReply();
        QVERIFY(controller->isLoading());
        QVERIFY(findItem(host->screen(), "replyLoading")->isVisible());
        awaitTask(std::move(task));
        QVERIFY(!controller->isLoading());
        QVERIFY(findItem(host->screen(), "sendReplyButton")->isVisible());
        QCOMPARE(controller->replyText(), sent ? QString() : QString("Still black"));
        // The field must follow the controller in both directions: emptied after a success, and
        // still showing the text after a failure so the user can try again.
        QCOMPARE(findItem(host->screen(), "replyField")->property("text").toString(), controller->replyText());
        QCOMPARE(ToastHost::instance()->history(),
                 sent ? QStringList() : QStringList{SupportTicketDetailController::kReplyNotSent});
        // The GET reloads share the path with the POST: count them by method.
        int gets = 0;
        for (const auto &r : backend.requestsTo("/support/ticket/7/reply"))
            gets += r.method == "GET";
        // Two after a success, for the first load and the reload. A failed send leaves the replies
        // as they are, so only the first load counts.
        QCOMPARE(gets, sent ? 2 : 1);
    }

    // A close answered true turns the badge green, removes the reply section and reloads the
    // list unfiltered; false or a failure brings the buttons back and says so.
    void closeOutcomes_data()
    {
        // The same four kinds of reply as for sending, with "true" again meaning a wrapped payload
        // and "false" a bare {} with status 200.
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<bool>("closed");
        QTest::newRow("true") << FakeBackend::payload("{}") << true;
        QTest::newRow("false") << FakeBackend::Reply{200, "{}"} << false;
        QTest::newRow("error reply") << FakeBackend::error(404, "1004", "No ticket") << false;
        QTest::newRow("dropped") << FakeBackend::dropped() << false;
    }
    void closeOutcomes()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(bool, closed);
        backend.on("POST", "/support/ticket/7/closed", reply);
        auto host = openDetail(ticket(R"({"id":7,"status":"Opened"})"));
        QVERIFY2(host->screen(), qPrintable(host->error()));
        auto *controller = controllerOf<SupportTicketDetailController>(*host);
        // The replies' first load ends any spinner: let it land first.
        QVERIFY(waitFor([&] { return controller->replyCount() == 3; }));
        // Text that was typed but not sent must survive closing, whether the close succeeds or
        // not.
        controller->setReplyText("typed");
        press(host->screen(), "closeTicketButton");
        QVERIFY(controller->isLoading());
        QVERIFY(waitFor([&] { return !controller->isLoading(); }));
        QCOMPARE(texts(host->screen(), "statusBadgeText"), QStringList{closed ? "CLOSED" : "OPENED"});
        QCOMPARE(findItem(host->screen(), "replySection")->isVisible(), !closed);
        QCOMPARE(controller->replyText(), QString("typed"));
        QCOMPARE(ToastHost::instance()->history(),
                 closed ? QStringList() : QStringList{SupportTicketDetailController::kCloseNotSent});
        runEventsFor(100);
        // No list screen is opened in this test, so the one list request after a successful close
        // can only come from the close itself. The pause before it lets a late or unwanted request
        // arrive.
        QCOMPARE(listRequests().size(), closed ? 1 : 0);
        if (closed)
            QCOMPARE(listRequests()[0].rawPath, QByteArray("/support/ticket"));
    }

    // The refresh reloads the replies and shows "Loading..." for four seconds.
    void refreshShowsSnackBar()
    {
        auto host = openDetail(ticket(R"({"id":7,"status":"Opened"})"));
        QVERIFY2(host->screen(), qPrintable(host->error()));
        auto *controller = controllerOf<SupportTicketDetailController>(*host);
        QVERIFY(waitFor([&] { return controller->replyCount() == 3; }));
        // Changed after the first three replies are in, so the reload can be recognised: the count
        // has to drop from three to zero.
        backend.on("GET", "/support/ticket/7/reply", FakeBackend::payload("[]"));
        QElapsedTimer shown;
        press(host->screen(), "refreshButton");
        shown.start();
        QCOMPARE(controller->snackBarText(), QString("Loading..."));
        QVERIFY(findItem(host->screen(), "snackBar")->isVisible());
        QVERIFY(waitFor([&] { return controller->replyCount() == 0; }));
        // The limit is longer than the four seconds the message stays, so the wait ends when the
        // message disappears and not when it times out.
        QVERIFY(waitFor([&] { return controller->snackBarText().isEmpty(); }, 8000));
        // The stopwatch starts just after the press, slightly later than the message's own timer.
        // The 50 ms allow for that gap, so a correct duration is not reported as too short.
        QVERIFY(shown.elapsed() >= SupportTicketDetailController::kSnackBarMs - 50);
        QVERIFY(!findItem(host->screen(), "snackBar")->isVisible());
    }

    // Submit sends what was typed (an empty service id when none was chosen): true closes the
    // screen and reloads the list, false shows "Error" and keeps the fields, a failure brings
    // the buttons back and says the ticket was not sent.
    void createOutcomes_data()
    {
        // "outcome" separates three endings. A bare {} is an answer that sets the error state,
        // while an error reply and a dropped connection are failures reported by a toast.
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<bool>("chooseService");
        QTest::addColumn<QString>("outcome"); // "created", "error", "failure"
        QTest::newRow("true") << FakeBackend::payload(R"({"id":4})") << true << "created";
        QTest::newRow("false, no service") << FakeBackend::Reply{200, "{}"} << false << "error";
        QTest::newRow("error reply") << FakeBackend::error(400, "1050", "Unknown service") << false << "failure";
        QTest::newRow("dropped") << FakeBackend::dropped() << true << "failure";
    }
    void createOutcomes()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(bool, chooseService);
        QFETCH(QString, outcome);
        // Scripted for POST only; the GET on the same path keeps the list from init() for the
        // reload after a create.
        backend.on("POST", "/support/ticket", reply);
        auto host = openCreate();
        QVERIFY2(host->screen(), qPrintable(host->error()));
        auto *controller = controllerOf<CreateSupportTicketController>(*host);
        // Two services and not three: a new ticket needs a real service, so this controller adds
        // no "All" entry.
        QVERIFY(waitFor([&] { return controller->services().size() == 2; }));
        QQuickItem *combo = findItem(host->screen(), "serviceFilterForCreation");
        // While no service is selected the box shows a prompt followed by 34 spaces. The
        // comparison is exact, so a change to that padding has to be made here as well.
        QCOMPARE(combo->property("displayText").toString(), QString("Select Service...") + QString(34, ' '));
        if (chooseService) {
            // Index 1 is the service with the awkward id. It has to reach the JSON body as it
            // stands, without the encoding used in a query.
            controller->selectService(1);
            QCOMPARE(controller->serviceIdText(), QString("a&b c"));
        }
        controller->setSubject("Sub");
        controller->setBody("Line 1\nLine 2");
        QCOMPARE(findItem(host->screen(), "subjectField")->property("text").toString(), QString("Sub"));
        press(host->screen(), "submitButton");
        QVERIFY(controller->isLoading());
        QVERIFY(findItem(host->screen(), "createLoading")->isVisible());
        QVERIFY(waitFor([&] { return !controller->isLoading(); }));

        const auto posts = [&] {
            QList<FakeBackend::Request> out;
            for (const auto &r : listRequests())
                if (r.method == "POST")
                    out << r;
            return out;
        }();
        // Guards the access to posts[0] in the next line, as a failed check leaves the function
        // here.
        QVERIFY(!posts.isEmpty());
        const Json body = parseJson(posts[0].body.constData());
        // Without a chosen service the field is still sent, holding an empty string; leaving it
        // out would make this read fail.
        QCOMPARE(toQ(body["serviceID"].get<std::string>()), chooseService ? QString("a&b c") : QString());
        QCOMPARE(toQ(body["body"].get<std::string>()), QString("Line 1\nLine 2"));

        // Only the answer "false" sets the error state and shows "Error". After a failure the
        // screen has no error text and the toast tells the user instead.
        QCOMPARE(controller->hasError(), outcome == "error");
        QCOMPARE(findItem(host->screen(), "createError")->isVisible(), outcome == "error");
        QCOMPARE(ToastHost::instance()->history(),
                 outcome == "failure" ? QStringList{CreateSupportTicketController::kNotSent} : QStringList());
        // After a create the screen is taken off the stack, which reveals "MyCourses" from
        // openCreate(). In the other cases the user stays on the form.
        QCOMPARE(Navigator::instance()->currentScreen(),
                 QString(outcome == "created" ? "MyCourses" : "CreateSupportTicket"));
        if (outcome != "created") {
            QVERIFY(findItem(host->screen(), "submitButton")->isVisible());
            QCOMPARE(controller->subject(), QString("Sub"));
        }
        runEventsFor(100);
        int gets = 0;
        for (const auto &r : listRequests())
            gets += r.method == "GET";
        // Counts the GETs alone, since the POST shares the path. No list is open, so the single
        // request after a create is the reload it triggers.
        QCOMPARE(gets, outcome == "created" ? 1 : 0);
    }

    // After a close and after a create the open list reloads without filters by itself, and its
    // drop-downs keep what the student chose.
    void listReloadsAfterCloseAndCreate()
    {
        backend.on("POST", "/support/ticket/7/closed", FakeBackend::payload("{}"));
        backend.on("POST", "/support/ticket", FakeBackend::payload(R"({"id":8})"));
        // This list stays open through the whole test, while the detail and create screens are
        // opened beside it. They reach it only through shared state, not through a direct
        // connection.
        auto list = openList();
        QVERIFY2(list->screen(), qPrintable(list->error()));
        auto *listController = controllerOf<SupportTicketController>(*list);
        listController->setServiceFilter("1");
        listController->setStatusFilter("Opened");
        // The setters put the state back to Loading, so this waits for the filtered list and not
        // for the first one.
        QVERIFY(waitFor([&] { return listController->loadState() == SupportTicketController::LoadState::Loaded; }));
        // Taken once the filtered load has finished, so that exactly one further request can be
        // expected from the close.
        const qsizetype before = listRequests().size();

        // The backend's list now has the ticket closed.
        backend.on("GET", "/support/ticket",
                   FakeBackend::payload(QByteArray(kTickets).replace(R"("status":"opened")", R"("status":"Closed")")));
        // The ticket passed in is still open, so that it can be closed; the changed list reply
        // above is what the reload will then find.
        auto detail = openDetail(ticket(R"({"id":7,"status":"Opened"})"));
        QVERIFY2(detail->screen(), qPrintable(detail->error()));
        awaitTask(controllerOf<SupportTicketDetailController>(*detail)->closeTicket());
        QVERIFY(waitFor([&] { return listRequests().size() == before + 1; }));
        QVERIFY(waitFor([&] { return listController->loadState() == SupportTicketController::LoadState::Loaded; }));
        // The reload has no query even though both filters are set. The drop-downs below still
        // show "1" and "Opened", so after a reload they can differ from the list on display.
        QCOMPARE(listRequests().last().rawPath, QByteArray("/support/ticket"));
        QCOMPARE(texts(list->screen(), "statusBadgeText"), (QStringList{"CLOSED", "CLOSED"}));
        QCOMPARE(listController->serviceDropdownValue(), QString("1"));
        QCOMPARE(listController->statusDropdownValue(), QString("Opened"));
        QCOMPARE(findItem(list->screen(), "serviceFilter")->property("currentText").toString(),
                 QString("Technical Support"));
        QCOMPARE(findItem(list->screen(), "statusFilter")->property("currentText").toString(), QString("Opened"));

        // A list that shares no title with the previous one, so that the wait below can tell the
        // reload from the old content.
        backend.on("GET", "/support/ticket",
                   FakeBackend::payload(R"([{"id":8,"subject":"New one","status":"Opened"}])"));
        auto create = openCreate();
        QVERIFY2(create->screen(), qPrintable(create->error()));
        auto *createController = controllerOf<CreateSupportTicketController>(*create);
        QVERIFY(waitFor([&] { return createController->services().size() == 2; }));
        createController->selectService(0);
        awaitTask(createController->submit());
        // Waits for the card text itself, which covers the request, the store and the view
        // together. Id 8 is padded to 0008.
        QVERIFY(waitFor([&] { return texts(list->screen(), "ticketTitle") == QStringList{"0008 - New one"}; }));
        QCOMPARE(listRequests().last().rawPath, QByteArray("/support/ticket"));
        QCOMPARE(listController->serviceDropdownValue(), QString("1"));
        QCOMPARE(listController->statusDropdownValue(), QString("Opened"));
    }
};

// The moc code for the test class follows in the include after this line, since a Q_OBJECT class
// defined in a .cpp file has no header for it to be built from.
LMS_QUICK_TEST_MAIN(TestSupportTickets)
#include "tst_support_ticket_screens.moc"
