/*
 * Puts one marked-up string into the data behind eight screens and checks that each draws it
 * character by character. A helper per screen registers replies or builds an argument holding the
 * string, shows the screen and waits until the text should be there. backendTextIsShownAsWritten()
 * then gathers the visible text items of all hosts, compares their drawn widths with the width of
 * the raw characters, looks for the expected lines and checks that the picture named in the markup
 * was not requested. The backend, environment and hosts are shared members, made anew for each row
 * and torn down in reverse order.
 */
#include "components/dialog_host.h"
#include "components/toaster.h"
#include "fake_backend.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/support_ticket.module.h"
#include "test_support.h"
#include <QFontMetricsF>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
using Reply = FakeBackend::Reply;

// A backend text with markup: a picture to be fetched from the backend, and bold type.
QString marked(const FakeBackend &backend)
{
    // The picture's address lies on the fake backend, so fetching it would leave a trace in that
    // backend's request list.
    return "<img src='" + backend.baseUrl() + "/x.png'> <b>bold</b>";
}

// Returns a complete JSON string with its surrounding quotes and escapes, so a"b becomes "a\"b".
// Callers join it into a body without adding quotes of their own.
QByteArray jsonText(const QString &text)
{
    return QByteArray::fromStdString(Json(text.toStdString()).dump());
}

// Every visible text item (labels and the controls' own texts) under `root` that holds `part`.
void collectTexts(QQuickItem *root, const QString &part, QList<QQuickItem *> &out)
{
    // A hidden item ends the descent, so text in a closed popup or on a hidden page is not
    // collected.
    if (!root || !root->isVisible())
        return;
    // inherits() also accepts derived types such as Label. The property holds the raw string, so
    // an item is found whether or not it interprets the markup.
    if (root->inherits("QQuickText") && root->property("text").toString().contains(part))
        out << root;
    for (QQuickItem *child : root->childItems())
        collectTexts(child, part, out);
}

// A text drawn as written is as wide as its characters are in its font; markup read as such
// draws only "bold" and a picture, a fraction of that.
bool drawnAsWritten(QQuickItem *text)
{
    // The implicit width is the natural width of the text, so a line that is elided or wrapped on
    // screen can still be measured. Padding is part of it and is taken off before comparing.
    const qreal expected =
        QFontMetricsF(text->property("font").value<QFont>()).horizontalAdvance(text->property("text").toString());
    const qreal drawn =
        text->implicitWidth() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal();
    // The tolerance grows with the length: for an expected width of 400 it is 2 + 20 = 22, so 378
    // to 422 passes. Markup that was interpreted falls far below that.
    return qAbs(drawn - expected) <= 2 + expected * 0.05;
}
} // namespace

// Texts from the backend on the screens that show them: drawn as the characters they are, and
// nothing they name is fetched.
class TestPlainText : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<TestEnv> env;
    // A case may keep several screens alive at once, as the toast case does. Holding them by
    // pointer keeps the references returned by show() valid when the vector grows; they end when
    // cleanup() clears it.
    std::vector<std::unique_ptr<ScreenHost>> hosts;

    ScreenHost &show(std::unique_ptr<ScreenHost> host)
    {
        hosts.push_back(std::move(host));
        return *hosts.back();
    }
    // Searches from each window's content item rather than from the screen, because dialogs and
    // popups are drawn in an overlay beside the screen, not inside it.
    bool shows(const QString &name) const
    {
        for (const auto &host : hosts)
            if (!visibleItems(host->window().contentItem(), name).isEmpty())
                return true;
        return false;
    }
    static void press(QQuickItem *button)
    {
        QVERIFY(button);
        QMetaObject::invokeMethod(button, "clicked");
    }

    // Each screen, with the backend text `text` in what it is given, brought to where it
    // shows the text.
    void ticketWithReplies(const QString &text)
    {
        // The reply's author is "Bo" with the marked text as last name, and the ticket's id is 42;
        // the table's lines "From Bo %1" and "42 - %1" depend on these values.
        backend->on("GET", "/support/ticket/42/reply",
                    FakeBackend::payload("[{\"reply\":" + jsonText(text)
                                         + ",\"createdAt\":\"2026-03-03T21:15:00Z\","
                                           "\"user\":{\"firstName\":\"Bo\",\"lastName\":"
                                         + jsonText(text) + ",\"type\":\"Management\"}}]"));
        const SupportTicketModel ticket = SupportTicketModel::fromJson(
            parseJson(("{\"id\":42,\"status\":\"OPENED\",\"subject\":" + jsonText(text) + ",\"body\":" + jsonText(text)
                       + ",\"service\":{\"id\":\"1\",\"title\":" + jsonText(text) + "}}")
                          .constData()));
        // The ticket is handed over twice, as the route's argument and as the screen's own
        // property, since this host loads the QML file directly instead of going through the
        // route.
        Navigator::instance()->pushNamed(Route::SupportTicketDetail, QVariant::fromValue(ticket));
        ScreenHost &host = show(std::make_unique<ScreenHost>("support/SupportTicketDetail.qml", QSize(1200, 1400),
                                                             QVariantMap{{"argument", QVariant::fromValue(ticket)}}));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QTRY_VERIFY(shows("SupportTicketReplyItemWidget"));
    }
    void courseCard(const QString &text)
    {
        // The text stands in both the variant's title and the product's title, so whichever the
        // card draws is covered. The id c1 is also the end of the item name awaited below.
        backend->on("GET", "/user/me",
                    FakeBackend::payload("{\"id\":\"u1\",\"firstName\":\"Ada\",\"productVariants\":[{"
                                         "\"productVariantID\":\"c1\",\"productVariantStatus\":\"Active\","
                                         "\"subscriptionStatus\":\"Enrolled\",\"productVariantTitle\":"
                                         + jsonText(text) + ",\"product\":{\"productTitle\":" + jsonText(text)
                                         + "}}]}"));
        ScreenHost &host = show(std::make_unique<ScreenHost>(Route::MyCourses, QVariant(), QSize(1200, 800)));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QTRY_VERIFY(shows("courseCard_c1"));
    }
    void refusedResetDialog(const QString &text)
    {
        backend->on("GET", "/devices",
                    FakeBackend::payload(R"([{"id":"302","deviceName":"pc","platform":"desktop_web"}])"));
        // The marked text travels as the message of the refusal, so it reaches the dialog only
        // after the reset button has been pressed.
        backend->on("POST", "/device/reset", FakeBackend::error(404, "1025", text));
        Navigator::instance()->pushNamedAndRemoveAll(Route::DevicesList, QString("devices"));
        ScreenHost &host = show(std::make_unique<ScreenHost>(Route::DevicesList, QString("devices"), QSize(1200, 800)));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QTRY_VERIFY(shows("resetButton"));
        // value(0) yields null for an empty list, which press() turns into a test failure instead
        // of an access out of range.
        press(visibleItems(host.screen(), "resetButton").value(0));
        QTRY_VERIFY(shows("messageDialogText"));
    }
    void refusedSaveToast(const QString &text)
    {
        backend->on("PUT", "/user/profile", FakeBackend::error(400, "1002", text));
        // The toaster gets a window of its own, made before the press, so that the toast has a
        // place to be drawn and to be found by the later search.
        show(std::make_unique<ScreenHost>("components/Toaster.qml", QSize(1200, 300)));
        Navigator::instance()->pushNamed(Route::EditProfile);
        ScreenHost &host = show(std::make_unique<ScreenHost>(Route::EditProfile, QVariant(), QSize(1200, 1000)));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QTRY_VERIFY(findItem(host.screen(), "updateButton") && findItem(host.screen(), "updateButton")->isVisible());
        press(findItem(host.screen(), "updateButton"));
        // The history shows only that the toast was raised with the text intact, and that it was
        // the only one; how it is drawn is checked by the caller.
        QTRY_COMPARE(ToastHost::instance()->history(), QStringList{text});
    }
    void profileName(const QString &text)
    {
        // Replaces the user signed in by init(), whose name has no markup. The plain last name
        // gives the expected line "%1 Lovelace".
        env->signIn("{\"id\":\"u1\",\"firstName\":" + jsonText(text)
                    + ",\"lastName\":\"Lovelace\",\"email\":" + jsonText(text) + "}");
        backend->on("GET", "/systemparameters",
                    FakeBackend::payload("{\"SupportTicketsMenuLabel\":" + jsonText(text) + "}"));
        ScreenHost &host = show(std::make_unique<ScreenHost>("profile/ProfilePage.qml", QSize(1200, 900)));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        // While the row does not exist the compared value is an empty string, which cannot equal
        // the text, so polling goes on without touching a missing item.
        QTRY_COMPARE(visibleItems(host.screen(), "supportTicketsRow").value(0)
                         ? visibleItems(host.screen(), "supportTicketsRow")[0]->property("title").toString()
                         : QString(),
                     text);
    }
    void formFields(const QString &text)
    {
        const std::string caption = text.toStdString();
        // The two option lists differ in form on purpose of coverage: the checkbox properties go
        // in as dumped JSON text with "displayName", the radio ones as a nested object with
        // "DisplayName". Keep both when changing the form.
        const Json checkbox = Json{
            {"CheckboxItems", Json::array({Json{{"displayName", caption}, {"value", "a"}, {"checked", "false"}}})}};
        const Json radio = Json{
            {"RadioButtonItems", Json::array({Json{{"DisplayName", caption}, {"value", "b"}, {"checked", "false"}}})}};
        const Json form = {
            {"id", 7},
            {"title", caption},
            {"description", caption},
            {"isRequired", false},
            {"fields",
             Json::array({Json{{"key", "name"}, {"displayName", caption}, {"type", "text"}},
                          Json{{"key", "topics"},
                               {"displayName", caption},
                               {"type", "checkbox"},
                               {"properties", checkbox.dump()}},
                          Json{{"key", "mode"}, {"displayName", caption}, {"type", "radio"}, {"properties", radio}}})}};
        // The form comes from the route argument as JSON text, so no reply is registered for it.
        Navigator::instance()->pushNamed(Route::DynamicForm);
        ScreenHost &host =
            show(std::make_unique<ScreenHost>(Route::DynamicForm, QVariant(toQ(form.dump())), QSize(1200, 1200)));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QTRY_VERIFY(shows("checkbox_0"));
        QTRY_VERIFY(shows("radio_0"));
    }
    void courseDetail(const QString &text)
    {
        // Two replies build this page: item 100 here is looked up as /content/100, whose child 110
        // supplies the chapter. That is why the tab strip and the chapter tile are awaited
        // separately.
        backend->on("GET", "/productvariant/pv-1",
                    FakeBackend::payload("{\"productVariantID\":\"pv-1\",\"productVariantTitle\":" + jsonText(text)
                                         + ",\"product\":{\"productTitle\":" + jsonText(text)
                                         + "},\"productVariantItems\":[{\"id\":\"100\",\"title\":" + jsonText(text)
                                         + "}]}"));
        backend->on("GET", "/content/100",
                    FakeBackend::payload("{\"id\":\"100\",\"type\":\"directory\",\"data\":{\"children\":[{"
                                         "\"id\":\"110\",\"type\":\"directory\",\"title\":"
                                         + jsonText(text) + "}]}}"));
        ScreenHost &host = show(std::make_unique<ScreenHost>(Route::Course, QString("pv-1"), QSize(1200, 800)));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QTRY_VERIFY(shows("courseTabStrip"));
        QTRY_VERIFY(shows("chapterTile"));
    }
    void ticketServices(const QString &text)
    {
        backend->on("GET", "/support/ticket/service",
                    FakeBackend::payload("[{\"id\":\"1\",\"title\":" + jsonText(text) + "}]"));
        // With an empty ticket list, no ticket can supply the text; it has to come from the
        // service filter.
        backend->on("GET", "/support/ticket", FakeBackend::payload("[]"));
        Navigator::instance()->pushNamed(Route::SupportTicket);
        ScreenHost &host = show(std::make_unique<ScreenHost>("support/SupportTicket.qml", QSize(1200, 900)));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QQuickItem *services = findItem(host.screen(), "serviceFilter");
        QVERIFY(services);
        // One service was served, yet two entries are awaited: the filter holds one more of its
        // own.
        QTRY_COMPARE(services->property("count").toInt(), 2);
        // The entries of a closed popup are not visible and would be skipped by collectTexts().
        // "opened" turns true only once the opening transition has finished.
        QObject *popup = services->property("popup").value<QObject *>();
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY(popup->property("opened").toBool());
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        backend = std::make_unique<FakeBackend>();
        env = std::make_unique<TestEnv>(backend->baseUrl());
        env->signIn(R"({"id":"u1","firstName":"Ada","lastName":"Lovelace","username":"ada","city":"London"})");
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        ToastHost::instance()->clearHistory();
        DialogHost::instance()->clearHistory();
    }
    void cleanup()
    {
        // Screens go first because they still use the environment and the backend; the environment
        // goes before the backend whose address it was given.
        hosts.clear();
        env.reset();
        backend.reset();
    }

    // `shown`: what the student reads, with %1 for the backend text.
    void backendTextIsShownAsWritten_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("ticket and its reply") << "ticket" << QStringList{"42 - %1", "%1", "From Bo %1"};
        QTest::newRow("course card") << "course" << QStringList{"%1"};
        QTest::newRow("dialog with the backend's refusal") << "dialog" << QStringList{"%1"};
        QTest::newRow("toast with the backend's refusal") << "toast" << QStringList{"%1"};
        QTest::newRow("profile name, e-mail and menu label") << "profile" << QStringList{"%1 Lovelace", "%1"};
        QTest::newRow("form title, caption, hint and options") << "form" << QStringList{"%1", "Enter %1"};
        QTest::newRow("course detail: names, tab and chapter") << "courseDetail" << QStringList{"%1"};
        QTest::newRow("ticket services to choose from") << "services" << QStringList{"%1"};
    }
    void backendTextIsShownAsWritten()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, shown);
        const QString text = marked(*backend);
        // "form" has no branch of its own: it takes the final else, and so would a misspelt name
        // in the table.
        if (screen == "ticket")
            ticketWithReplies(text);
        else if (screen == "course")
            courseCard(text);
        else if (screen == "dialog")
            refusedResetDialog(text);
        else if (screen == "toast")
            refusedSaveToast(text);
        else if (screen == "profile")
            profileName(text);
        else if (screen == "courseDetail")
            courseDetail(text);
        else if (screen == "services")
            ticketServices(text);
        else
            formFields(text);
        // A failed check inside a helper returns from that helper only, so without this test the
        // function would carry on with a screen that never came up.
        if (QTest::currentTestFailed())
            return;
        runEventsFor(500); // a picture a text asked for would be fetched by now

        QList<QQuickItem *> texts;
        // Each item that holds the markup is measured, including those that the row's expected
        // lines do not mention.
        for (const auto &host : hosts)
            collectTexts(host->window().contentItem(), "<b>bold</b>", texts);
        QStringList drawn;
        for (QQuickItem *item : texts) {
            drawn << item->property("text").toString();
            QVERIFY2(drawnAsWritten(item), qPrintable(item->property("text").toString() + " reads its markup"));
        }
        // This also guards against an empty search: with no item found the loop above checks
        // nothing, but each row expects at least one line. For the ticket row, "42 - %1" becomes
        // "42 - " followed by the whole marked text.
        for (const QString &line : shown)
            QVERIFY2(drawn.contains(line.arg(text)), qPrintable(line.arg(text) + " is not shown"));
        QVERIFY(backend->requestsTo("/x.png").isEmpty());
    }
};

LMS_QUICK_TEST_MAIN(TestPlainText)
#include "tst_plain_text.moc"
