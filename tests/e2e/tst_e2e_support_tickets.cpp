/*
 * Follows one student through the ticket screens in a single slot, where each step builds on the
 * state left by the one before. Navigator records which route the app asked for, and the test then
 * builds the ScreenHost for that route itself. The list window stays open throughout while the
 * detail and create windows are added beside it, so a ticket closed or created there has to reach
 * the list without the test asking it to reload. Filters and the service choice are set on the
 * controllers; taps and typed keys do the rest.
 */
#include "demo_session.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "store/support_ticket.module.h"
#include "support/create_support_ticket_controller.h"
#include "support/support_ticket_controller.h"
#include "support/support_ticket_detail_controller.h"
#include "test_support.h"
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

// Support tickets against the demo backend, as a student uses them: filter the list, open a
// ticket, reply, close it, raise a new one; the list follows by itself. With LMS_SCREENSHOT_DIR
// set, each screen is also saved there as a PNG (run under Xvfb for the full Material look).
class TestE2ESupportTickets : public QObject
{
    Q_OBJECT

    std::unique_ptr<demo::DemoServer> m_server;
    std::unique_ptr<TestEnv> m_env;

    template <typename C> static C *controllerOf(const ScreenHost &host)
    {
        // The cast gives null when the screen's controller is of another type, so C has to match
        // the screen that the host shows.
        return qobject_cast<C *>(host.screen()->property("controller").value<QObject *>());
    }
    static QStringList texts(QQuickItem *root, const char *name)
    {
        // Hidden items are left out and the order of visibleItems is kept, so comparing the result
        // checks both which rows are on screen and their order.
        QStringList out;
        for (QQuickItem *item : visibleItems(root, name))
            out << item->property("text").toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        QVERIFY(startDemo(m_server, m_env));
        QVERIFY(signInToDemo("student"));
    }

    void ticketJourney()
    {
        // My Courses goes underneath, so the ticket list has a page below it as it would in the
        // app.
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        Navigator::instance()->pushNamed(Route::SupportTicket);
        ScreenHost list("support/SupportTicket.qml", QSize(480, 860));
        QVERIFY2(list.screen(), qPrintable(list.error()));
        QVERIFY(QTest::qWaitForWindowExposed(&list.window()));
        auto *listController = controllerOf<SupportTicketController>(list);
        QVERIFY(waitFor([&] { return visibleItems(list.screen(), "SupportTicketItemWidget").size() == 3; }));
        QVERIFY(waitFor([&] { return listController->services().size() == 4; }));
        QCOMPARE(texts(list.screen(), "ticketTitle"),
                 (QStringList{"0003 - Certificate request", "0002 - Invoice copy",
                              "0001 - Cannot open the chapter 1 quiz"}));
        shoot(list, "ticket_list");

        // Only the open ones, then only technical support.
        listController->setStatusFilter("Opened");
        // Of the three tickets 0003 and 0001 are open and 0002 is closed, which leaves two.
        QVERIFY(waitFor([&] { return visibleItems(list.screen(), "SupportTicketItemWidget").size() == 2; }));
        // The filters combine: service "1" is applied to the two open tickets and leaves 0001.
        listController->setServiceFilter("1");
        QVERIFY(waitFor([&] {
            return texts(list.screen(), "ticketTitle") == QStringList{"0001 - Cannot open the chapter 1 quiz"};
        }));

        // Open it from its card.
        tap(list, visibleItems(list.screen(), "SupportTicketItemWidget")[0]);
        QCOMPARE(Navigator::instance()->currentScreen(), QString("SupportTicketDetail"));
        // Taken by value, since the list reloads later while the detail screen is still in use.
        // Row 0 is the quiz ticket because both filters are still set.
        const SupportTicketModel quiz = listController->rows().tickets()[0];
        ScreenHost detail("support/SupportTicketDetail.qml", QSize(480, 1000),
                          QVariantMap{{"argument", QVariant::fromValue(quiz)}});
        QVERIFY2(detail.screen(), qPrintable(detail.error()));
        QVERIFY(QTest::qWaitForWindowExposed(&detail.window()));
        auto *detailController = controllerOf<SupportTicketDetailController>(detail);
        QVERIFY(waitFor([&] { return detailController->replyCount() == 2; }));
        QCOMPARE(texts(detail.screen(), "ticketHeading"), QStringList{"1 - Cannot open the chapter 1 quiz"});

        // Reply by typing into the field.
        QQuickItem *field = findItem(detail.screen(), "replyField");
        // The tap gives the field focus; typeText sends its keys to the window, which passes them
        // to the focused item.
        tap(detail, field);
        typeText(&detail.window(), "Works now, thanks");
        QVERIFY(findItem(detail.screen(), "sendReplyButton")->isEnabled());
        shoot(detail, "ticket_detail");
        tap(detail, findItem(detail.screen(), "sendReplyButton"));
        QVERIFY(waitFor([&] { return detailController->replyCount() == 3; }));
        QCOMPARE(texts(detail.screen(), "replyText").last(), QString("Works now, thanks"));
        // An emptied field shows that the sent text is not left there to be sent twice.
        QVERIFY(field->property("text").toString().isEmpty());

        // Close it: the badge turns green, and the list (still filtered on screen) reloads all.
        tap(detail, findItem(detail.screen(), "closeTicketButton"));
        QVERIFY(waitFor([&] { return texts(detail.screen(), "statusBadgeText") == QStringList{"CLOSED"}; }));
        // A closed ticket takes no more replies, so the whole section is hidden.
        QVERIFY(!findItem(detail.screen(), "replySection")->isVisible());
        QVERIFY(waitFor([&] { return visibleItems(list.screen(), "SupportTicketItemWidget").size() == 3; }));
        // The drop-downs keep their values although all three rows are back. With the filters
        // still applied there would be no rows: 0001 is closed now, and 0003, the one still open,
        // is not of service "1".
        QCOMPARE(listController->statusDropdownValue(), QString("Opened"));
        QCOMPARE(listController->serviceDropdownValue(), QString("1"));
        QCOMPARE(texts(list.screen(), "statusBadgeText"), (QStringList{"OPENED", "CLOSED", "CLOSED"}));
        // Leaves the detail route, so that the list is the current screen again before the add
        // button is tapped.
        Navigator::instance()->pop();

        // A new ticket.
        tap(list, findItem(list.screen(), "addTicketButton"));
        QCOMPARE(Navigator::instance()->currentScreen(), QString("CreateSupportTicket"));
        ScreenHost create("support/CreateSupportTicket.qml", QSize(480, 860));
        QVERIFY2(create.screen(), qPrintable(create.error()));
        QVERIFY(QTest::qWaitForWindowExposed(&create.window()));
        auto *createController = controllerOf<CreateSupportTicketController>(create);
        QVERIFY(waitFor([&] { return createController->services().size() == 3; }));
        shoot(create, "ticket_new_empty");
        // The choice is made twice: here for the controller, and below on the drop-down so that
        // the picture shows the same entry.
        createController->selectService(2);
        findItem(create.screen(), "serviceFilterForCreation")->setProperty("currentIndex", 2);
        tap(create, findItem(create.screen(), "subjectField"));
        typeText(&create.window(), "Exam date");
        tap(create, findItem(create.screen(), "bodyField"));
        typeText(&create.window(), "When is the final exam?");
        shoot(create, "ticket_new");
        tap(create, findItem(create.screen(), "submitButton"));
        // Submitting returns to the list route by itself; the test does not pop it.
        QVERIFY(waitFor([&] { return Navigator::instance()->currentScreen() == "SupportTicket"; }));
        // Three tickets and the new one make four. The new ticket takes the next number, 0004, and
        // comes first because the list runs from the highest number down.
        QVERIFY(waitFor([&] { return visibleItems(list.screen(), "SupportTicketItemWidget").size() == 4; }));
        QCOMPARE(texts(list.screen(), "ticketTitle").first(), QString("0004 - Exam date"));
        shoot(list, "ticket_list_after");
    }
};

LMS_QUICK_TEST_MAIN(TestE2ESupportTickets)
#include "tst_e2e_support_tickets.moc"
