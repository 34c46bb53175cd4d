/*
 * Tests forms whose fields are defined by the backend, at two levels. The first tests give JSON
 * straight to RegistrationExtraField and its generator controller and check reading, control
 * kinds, answers and validation without a screen. The later ones start a FakeBackend and an
 * environment, sign a user in, build a FormScreen, click and type in it, and then look at the
 * requests sent, the toasts and the navigator. Sign-in has to come before the FormScreen, because
 * the form stays on its loading indicator until the user is known. The navigator and the toast
 * history are shared by all tests, so init() resets both.
 */
#include "components/toaster.h"
#include "debug_log.h"
#include "fake_backend.h"
#include "forms/dynamic_form_controller.h"
#include "forms/extra_field_controller.h"
#include "models/system_parameters_model.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "test_support.h"
#include <QAccessible>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
using Reply = FakeBackend::Reply;

const QString kUser = "{\"id\":\"u1\",\"email\":\"ada@example.test\",\"firstName\":\"Ada\"}";

// Builds one field definition. The key doubles as the display name, which is why a hint later
// reads "Enter name". "isRequired" is a Json value so that tests can pass true as well as the text
// "true"; an error or properties left out are written as null, not omitted.
Json field(const char *key, const char *type, Json required, Json error = nullptr, Json properties = nullptr)
{
    return Json{{"key", key},     {"displayName", key},      {"type", type}, {"isRequired", required},
                {"error", error}, {"properties", properties}};
}

// The ticked state goes in as text, "true" or "false", not as a JSON boolean. Each item's value is
// also its display name.
Json checkboxProperties(const QList<std::pair<const char *, const char *>> &items)
{
    Json list = Json::array();
    for (const auto &[value, checked] : items)
        list.push_back(Json{{"displayName", value}, {"value", value}, {"checked", checked}});
    return Json{{"CheckboxItems", list}};
}

// Here the ticked state is any Json value, so a test can mix true, text and null. The capital in
// "DisplayName", unlike the checkbox items, means that both spellings are read in these tests.
Json radioProperties(const QList<std::pair<const char *, Json>> &items)
{
    Json list = Json::array();
    for (const auto &[value, checked] : items)
        list.push_back(Json{{"DisplayName", value}, {"value", value}, {"checked", checked}});
    return Json{{"RadioButtonItems", list}};
}

// The caller owns the returned controller; the tests put it straight into a unique_ptr. A field
// that cannot be read throws out of here.
RegistrationExtraFieldGeneratorController *generatorOf(const Json &fields)
{
    QList<RegistrationExtraField> list;
    for (const Json &f : fields)
        list << RegistrationExtraField::fromJson(f);
    return new RegistrationExtraFieldGeneratorController(list);
}

Json form(Json isRequired, Json fields, Json description = "Tell us more.")
{
    Json f = {{"id", 7}, {"title", "About you"}, {"description", description}, {"fields", fields}};
    // A discarded value is the marker for leaving "isRequired" out. Null could not serve for that,
    // since it would be written into the form as a value.
    if (!isRequired.is_discarded())
        f["isRequired"] = isRequired;
    return f;
}

// Every field type the screen draws, and one it does not.
Json everyFieldType()
{
    // The order fixes the indexes passed to fieldItem(): 0 is name, 5 topics, 6 mode and 7 campus.
    // "topics" carries its properties as JSON text and "mode" as an object, so the screen is
    // tested with both forms.
    return Json::array({
        field("name", "text", true, "Please enter your name"),
        field("about", "textarea", false),
        field("year", "number", false),
        field("born", "date", false),
        field("phone", "tel", false),
        field("topics", "checkbox", true, "Pick a topic",
              Json(checkboxProperties({{"math", "false"}, {"art", "false"}}).dump())),
        field("mode", "radio", false, nullptr, radioProperties({{"online", "true"}, {"campus", "false"}})),
        field("campus", "select", false),
    });
}

// The payload is present whatever the status, so the case of a missing payload has to write its
// body by hand.
Reply submissionReply(const char *status)
{
    Reply r;
    r.body = QByteArray("{\"payload\":{\"submissionID\":\"s1\"},\"status\":\"") + status + "\"}";
    return r;
}

// The form screen on a signed-in session, shown once the user is known.
struct FormScreen
{
    // The form travels as JSON text in the route argument. Clicks are sent to positions in the
    // window, so its height of 1600 has to hold every control that a test clicks.
    explicit FormScreen(const Json &formObject, int width = 649)
        : host(Route::DynamicForm, QVariant(toQ(formObject.dump())), QSize(width, 1600))
    {
        // Leaves the failure to the test, which checks host.screen() right after construction and
        // prints the host's error.
        if (!host.screen())
            return;
        // The app's toast layer over the screen, as the root window has it.
        QQmlComponent layer(qmlEngine(host.screen()), QUrl("qrc:/qt/qml/Quillbrook/components/Toaster.qml"));
        // create() hands the object to the caller. If it fails or yields something other than an
        // item, the cast gives null and no layer is attached.
        toaster.reset(qobject_cast<QQuickItem *>(layer.create()));
        if (toaster) {
            // This sets the visual parent only; the unique_ptr remains the owner.
            toaster->setParentItem(host.window().contentItem());
            toaster->setSize(host.window().size());
            toaster->setZ(1000);
        }
        // Without a signed-in user this condition does not come true, which is why
        // waitsForTheUser() builds a plain ScreenHost.
        waitFor([&] { return controller()->hasUser(); });
    }
    // The text of the toast on show, empty while none is (or while it is not read out).
    QString drawnToast() const
    {
        QQuickItem *bubble = findItem(toaster.get(), "toast");
        if (!bubble || !bubble->isVisible() || bubble->childItems().isEmpty())
            return {};
        // What a screen reader reads is what is drawn.
        QQuickItem *label = bubble->childItems().first();
        const QString text = label->property("text").toString();
        // Text that is drawn but not exposed under the same accessible name comes back as an empty
        // string, so a test waiting for the toast fails on that too.
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(label);
        return read && read->text(QAccessible::Name) == text ? text : QString();
    }
    // The screen holds its controller in a QML property. The cast gives null if the property holds
    // an object of another type.
    DynamicFormController *controller() const
    {
        return qobject_cast<DynamicFormController *>(host.screen()->property("controller").value<QObject *>());
    }
    QQuickItem *item(const QString &name) const { return findItem(host.screen(), name); }
    // Names such as "textField" occur once per field, so the search starts at the item of the
    // wanted field and not at the screen.
    QQuickItem *fieldItem(int index, const QString &name) const
    {
        return findItem(item("field_" + QString::number(index)), name);
    }
    // An item that does not exist and one that is hidden both count as not shown.
    bool shown(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i && i->isVisible();
    }
    // Sends a real mouse click to the middle of the item in window coordinates, so an item that is
    // covered or outside the window does not react.
    void click(QQuickItem *target)
    {
        QTest::mouseClick(&host.window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    void type(QQuickItem *input, const QString &text)
    {
        // Key events go to the window's focused item, so focus has to move before anything is
        // typed.
        input->forceActiveFocus();
        typeText(&host.window(), text);
    }

    ScreenHost host;
    // Declared after host so that it is destroyed first, while the window and the QML engine it
    // uses still exist.
    std::unique_ptr<QQuickItem> toaster;
};

// Returns the answers of the last submission, or a null value if none was sent. "data" is itself
// JSON text inside the JSON body, so it takes a second parse.
Json sentData(const FakeBackend &backend, QString *formId = nullptr)
{
    const auto sent = backend.requestsTo("/Form/Submission");
    if (sent.isEmpty())
        return Json();
    const Json body = parseJson(sent.last().body.toStdString());
    if (formId)
        *formId = toQ(body["formID"].get<std::string>());
    return parseJson(body["data"].get<std::string>());
}
} // namespace

// Backend-defined forms: reading the field definitions, the answers of each control kind, the
// check, and the form screen against a real HTTP server.
class TestDynamicForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init()
    {
        // The form lies on top of sign-in, so a test that expects only "MyCourses" also proves
        // that both earlier screens were removed.
        Navigator::instance()->pushNamedAndRemoveAll(Route::SignInWithEmail);
        Navigator::instance()->pushNamed(Route::DynamicForm);
        ToastHost::instance()->clearHistory();
    }

    // Member names are matched in any case. The "isRequired" column holds the value as text, so a
    // missing member reads "null" and the number 1 reads "1"; "required" is true only for "true"
    // in any case.
    void fieldReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("isRequired");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("properties");
        QTest::newRow("capitalised keys, JSON true")
            << "{\"Key\":\"k\",\"DisplayName\":\"Name\",\"Type\":\"TEXT\",\"IsRequired\":true}"
            << "k"
            << "Name"
            << "TEXT"
            << "true" << true << "{}";
        // The order in the text decides, not the alphabet: a sorted object would put "IsRequired"
        // before "isrequired", and false would win.
        QTest::newRow("first of two keys differing in case wins")
            << "{\"KEY\":\"first\",\"key\":\"second\",\"isrequired\":\"TRUE\",\"IsRequired\":false}"
            << "first"
            << ""
            << ""
            << "TRUE" << true << "{}";
        QTest::newRow("required missing") << "{\"key\":\"k\"}"
                                          << "k"
                                          << ""
                                          << ""
                                          << "null" << false << "{}";
        QTest::newRow("required false") << "{\"isRequired\":false}"
                                        << ""
                                        << ""
                                        << ""
                                        << "false" << false << "{}";
        QTest::newRow("required as a number") << "{\"isRequired\":1}"
                                              << ""
                                              << ""
                                              << ""
                                              << "1" << false << "{}";
        // Ignoring case stops at the field's own members. The keys inside the properties keep
        // their capitals, as "CheckboxItems" and "Max" show.
        QTest::newRow("properties as text, own keys kept")
            << "{\"properties\":\"{\\\"CheckboxItems\\\":[],\\\"Max\\\":3}\"}"
            << ""
            << ""
            << ""
            << "null" << false << "{\"CheckboxItems\":[],\"Max\":3}";
        QTest::newRow("properties as an object") << "{\"Properties\":{\"RadioButtonItems\":[]}}"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "null" << false << "{\"RadioButtonItems\":[]}";
        QTest::newRow("properties null") << "{\"properties\":null}"
                                         << ""
                                         << ""
                                         << ""
                                         << "null" << false << "{}";
        // The text parses to null, which is treated like null itself and becomes an empty object.
        QTest::newRow("properties text null") << "{\"properties\":\"null\"}"
                                              << ""
                                              << ""
                                              << ""
                                              << "null" << false << "{}";
    }
    void fieldReading()
    {
        QFETCH(QString, json);
        const RegistrationExtraField f = RegistrationExtraField::fromJson(parseJson(toStd(json)));
        // A missing member and an empty text both compare as "" here.
        QTEST(f.key.value_or(""), "key");
        QTEST(f.displayName.value_or(""), "displayName");
        QTEST(f.type.value_or(""), "type");
        QTEST(f.isRequired, "isRequired");
        QTEST(f.required(), "required");
        QTEST(toQ(f.properties.dump()), "properties");
    }

    // A missing or null member falls back to a default, but a value of the wrong type is refused
    // with an exception. "isRequired" is more lenient: fieldReading accepts a number there and
    // treats the field as not required.
    void unreadableField_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("key a number") << "{\"key\":5}";
        QTest::newRow("type a list") << "{\"Type\":[\"text\"]}";
        QTest::newRow("error an object") << "{\"error\":{}}";
        // Properties given as text must hold an object or null; a list inside the text is refused
        // even though it is valid JSON.
        QTest::newRow("properties text of a list") << "{\"properties\":\"[1]\"}";
        QTest::newRow("properties not JSON") << "{\"properties\":\"{oops\"}";
        QTest::newRow("not an object") << "[]";
    }
    void unreadableField()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(std::exception, RegistrationExtraField::fromJson(parseJson(toStd(json))));
    }

    // Answers keep the order first given; a new value replaces the old one in place.
    void answerOrder()
    {
        RegistrationExtraFieldGeneratorController c;
        c.addOrUpdateValue("b", "1");
        c.addOrUpdateValue("a", "2");
        c.addOrUpdateValue("b", "3");
        // Comparing the dumped text checks the order too: a sorted map would print "a" first.
        QCOMPARE(toQ(c.values().dump()), QString("{\"b\":\"3\",\"a\":\"2\"}"));
    }

    // The control a field is drawn with comes from its type in any case; any other type, or
    // none, has no control.
    void fieldKinds_data()
    {
        using Kind = RegistrationExtraFieldGeneratorController::FieldKind;
        QTest::addColumn<QString>("type"); // "<absent>" for a missing member
        QTest::addColumn<Kind>("kind");
        QTest::newRow("text") << "text" << Kind::Text;
        QTest::newRow("TEXTAREA") << "TEXTAREA" << Kind::TextArea;
        QTest::newRow("Number") << "Number" << Kind::Number;
        QTest::newRow("date") << "date" << Kind::Date;
        QTest::newRow("Tel") << "Tel" << Kind::Tel;
        QTest::newRow("CheckBox") << "CheckBox" << Kind::Checkbox;
        QTest::newRow("radio") << "radio" << Kind::Radio;
        QTest::newRow("select") << "select" << Kind::None;
        QTest::newRow("empty") << "" << Kind::None;
        QTest::newRow("absent") << "<absent>" << Kind::None;
    }
    void fieldKinds()
    {
        QFETCH(QString, type);
        RegistrationExtraField field;
        if (type != "<absent>")
            field.type = type;
        RegistrationExtraFieldGeneratorController c({field});
        QTEST(c.kind(0), "kind");
        // The list has one field, so index 1 is past its end and must give None instead of reading
        // beyond the list.
        QCOMPARE(c.kind(1), RegistrationExtraFieldGeneratorController::FieldKind::None);
    }

    // Ticking and unticking rewrites the items and answers with the map of every item, or null
    // once nothing is ticked.
    void checkboxAnswers_data()
    {
        // The shift by one is there because item 0 has no negative: -1 unticks item 0 and -2
        // unticks item 1.
        QTest::addColumn<QList<int>>("toggles"); // item index, negative: untick item -index-1
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("checked");
        QTest::newRow("tick one") << QList<int>{1} << "{\"a\":null,\"b\":true,\"c\":null}"
                                  << "false,true,false";
        QTest::newRow("tick two") << QList<int>{0, 2} << "{\"a\":true,\"b\":null,\"c\":true}"
                                  << "true,false,true";
        // Ticks item 1 and then unticks it. The whole answer becomes null, not a map of nulls, so
        // the required check sees the group as unanswered.
        QTest::newRow("last ticked unticked") << QList<int>{1, -2} << "null"
                                              << "false,false,false";
        QTest::newRow("one of two unticked") << QList<int>{0, 1, -1} << "{\"a\":null,\"b\":true,\"c\":null}"
                                             << "false,true,false";
    }
    void checkboxAnswers()
    {
        QFETCH(QList<int>, toggles);
        std::unique_ptr<RegistrationExtraFieldGeneratorController> c(
            generatorOf(Json::array({field("pick", "checkbox", true, "Pick one",
                                           checkboxProperties({{"a", "false"}, {"b", "false"}, {"c", "false"}}))})));
        // For t = -2 the index is 2 - 1 = 1 and the last argument is false, which unticks the
        // second item.
        for (int t : toggles)
            c->toggleCheckbox(0, t >= 0 ? t : -t - 1, t >= 0);
        QTEST(toQ(c->values()["pick"].dump()), "answer");
        QStringList checked;
        for (const QVariant &item : c->items(0))
            checked << (item.toMap()["checked"].toBool() ? "true" : "false");
        QTEST(checked.join(','), "checked");
        // The group is required, so the check must pass exactly when the answer is not null.
        QCOMPARE(c->validate(), toQ(c->values()["pick"].dump()) != "null");
    }

    // A pre-ticked item shows ticked but is no answer until the student touches the group.
    void preTickedCheckboxIsNoAnswer()
    {
        // The state is the text "True" with a capital, which still counts as ticked.
        std::unique_ptr<RegistrationExtraFieldGeneratorController> c(generatorOf(
            Json::array({field("pick", "checkbox", true, "Pick one", checkboxProperties({{"a", "True"}}))})));
        QCOMPARE(c->items(0).value(0).toMap()["checked"].toBool(), true);
        QVERIFY(!c->validate());
        QCOMPARE(c->errors(), QStringList{"Pick one"});
    }

    void radioAnswers()
    {
        std::unique_ptr<RegistrationExtraFieldGeneratorController> c(generatorOf(Json::array(
            {field("mode", "radio", false, nullptr, radioProperties({{"x", true}, {"y", "False"}, {"z", nullptr}}))})));
        QCOMPARE(c->items(0).value(0).toMap()["checked"].toBool(), true); // JSON true counts as "true"
        // Presses the third button. The answer is the plain value "z", not a map as for
        // checkboxes, and the earlier choice "x" is cleared.
        c->pressRadio(0, 2);
        QCOMPARE(toQ(c->values().dump()), QString("{\"mode\":\"z\"}"));
        QStringList checked;
        for (const QVariant &item : c->items(0))
            checked << item.toMap()["text"].toString() + "=" + (item.toMap()["checked"].toBool() ? "1" : "0");
        QCOMPARE(checked.join(','), QString("x=0,y=0,z=1"));
        // With a box 305 wide and 3 buttons, each gets (305 - 5) / 3 = 100.
        QCOMPARE(RegistrationExtraFieldGeneratorController::radioButtonWidth(305, 3), 100.0);
    }

    void validate_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("valid");
        // Holds one entry for each required field that fails, in field order, with "" where the
        // field has no error text. With nothing answered those are "name", "noError" and "select";
        // the optional field adds none.
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("nothing answered") << "{}" << false << QStringList{"Name needed", "", ""};
        QTest::newRow("empty text and null")
            << "{\"name\":\"\",\"noError\":null,\"select\":\"x\"}" << false << QStringList{"Name needed", ""};
        // Only null, an empty text or no answer at all fails the check. An empty map and the
        // number 0 count as answers.
        QTest::newRow("a map and a number count as given")
            << "{\"name\":{},\"noError\":0,\"select\":\"x\"}" << true << QStringList{};
        QTest::newRow("optional field ignored")
            << "{\"name\":\"n\",\"noError\":\"y\",\"select\":\"x\"}" << true << QStringList{};
    }
    void validate()
    {
        QFETCH(QString, answers);
        // "noError" is required through the text "true". "select" has no control to draw, yet its
        // answer is still demanded.
        std::unique_ptr<RegistrationExtraFieldGeneratorController> c(generatorOf(Json::array({
            field("name", "text", true, "Name needed"),
            field("optional", "text", false, "Never shown"),
            field("noError", "text", "true"),
            field("select", "select", true),
        })));
        const Json given = parseJson(toStd(answers));
        for (auto it = given.begin(); it != given.end(); ++it)
            c->addOrUpdateValue(toQ(it.key()), it.value());
        QTEST(c->validate(), "valid");
        QTEST(c->errors(), "errors");
    }

    // "Later" is offered only on a form whose "isRequired" is exactly false.
    void buttonsByRequired_data()
    {
        // Holds JSON text, where an empty string means that the member is left out. The text
        // "false" does not count as false here, while a field does accept the text "true" as true.
        QTest::addColumn<QString>("isRequired");
        QTest::addColumn<bool>("later");
        QTest::newRow("true") << "true" << false;
        QTest::newRow("false") << "false" << true;
        QTest::newRow("missing") << "" << false;
        QTest::newRow("the text yes") << "\"yes\"" << false;
        QTest::newRow("the text false") << "\"false\"" << false;
    }
    void buttonsByRequired()
    {
        QFETCH(QString, isRequired);
        QFETCH(bool, later);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        Json f = form(isRequired.isEmpty() ? Json(Json::value_t::discarded) : parseJson(toStd(isRequired)),
                      Json::array({field("name", "text", false)}));
        FormScreen screen(f);
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        QVERIFY(screen.shown("submitButton"));
        QCOMPARE(screen.shown("laterButton"), later);
        QCOMPARE(screen.controller()->isRequired(), !later);
        QCOMPARE(screen.item("scaffoldTitle")->property("text").toString(), QString("About you"));
        QVERIFY(!screen.shown("backButton"));
        if (later) {
            // "Later" leaves for My Courses and clears the screens below it, so there is no way
            // back to the form.
            screen.click(screen.item("laterButton"));
            QCOMPARE(Navigator::instance()->screens(), QStringList{"MyCourses"});
        } else {
            // On a required form the button is hidden, and calling the method directly must not
            // leave the screen either.
            screen.controller()->later();
            QCOMPARE(Navigator::instance()->currentScreen(), QString("DynamicForm"));
        }
        QVERIFY(backend.requestsTo("/Form/Submission").isEmpty());
    }

    // Until the signed-in user is known only the loading indicator shows.
    void waitsForTheUser()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // No user is signed in. The form would offer "Later", so the hidden body is due to the
        // missing user and not to the form.
        ScreenHost host(Route::DynamicForm, QVariant(toQ(form(false, everyFieldType()).dump())), QSize(649, 900));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        // Gives the form time to appear, so that the checks below do not pass merely because they
        // run too early.
        runEventsFor(300);
        QVERIFY(findItem(host.screen(), "formLoading")->isVisible());
        QVERIFY(!findItem(host.screen(), "formBody")->isVisible());
    }

    // A failed check shows the first error text, or "Fields must not be empty", and sends nothing.
    void validationToast_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("toast");
        QTest::newRow("field error") << "Please enter your name"
                                     << "Please enter your name";
        QTest::newRow("no error text") << ""
                                       << "Fields must not be empty";
    }
    void validationToast()
    {
        QFETCH(QString, error);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        // Registered although nothing should be sent: a submission that slipped through would
        // succeed, leave the form and be recorded.
        backend.on("POST", "/Form/Submission", submissionReply("Success"));
        // Both fields are required and empty. In the row without an error text the toast is the
        // general message and not "Second error", so the first failing field alone decides.
        const Json fields = Json::array({field("name", "text", true, error.isEmpty() ? Json() : Json(toStd(error))),
                                         field("other", "text", true, "Second error")});
        FormScreen screen(form(true, fields));
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        screen.click(screen.item("submitButton"));
        QFETCH(QString, toast);
        QVERIFY(waitFor([&] { return screen.drawnToast() == toast; }));
        // Two fields fail, but only one toast is raised.
        QCOMPARE(ToastHost::instance()->history().size(), 1);
        QVERIFY(backend.requestsTo("/Form/Submission").isEmpty());
        QVERIFY(screen.shown("submitButton"));
    }

    // Every control, filled as a student does, answers under its key in the order touched.
    void submissionOfEveryFieldType()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        backend.on("POST", "/Form/Submission", submissionReply("Success"));
        FormScreen screen(form(false, everyFieldType()));
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        QCOMPARE(screen.item("formDescription")->property("text").toString(), QString("Tell us more."));
        // The unsupported "select" field draws nothing.
        QVERIFY(!screen.fieldItem(7, "fieldBox")->isVisible());
        QVERIFY(!screen.fieldItem(7, "checkboxGroup")->isVisible());
        QVERIFY(!screen.fieldItem(7, "radioGroup")->isVisible());
        QCOMPARE(screen.fieldItem(0, "fieldBox")->property("hint").toString(), QString("Enter name"));

        screen.type(screen.fieldItem(0, "textField"), "Ada");
        screen.type(screen.fieldItem(1, "multiLineField"), "Hi");
        // The number field drops the letter, so the answer sent for "year" is "2024".
        screen.type(screen.fieldItem(2, "textField"), "20x24");
        screen.type(screen.fieldItem(3, "textField"), "2001-02-03");
        // The number is typed without a country code; the field adds +92, and the answer becomes
        // "+923001234567".
        screen.type(screen.fieldItem(4, "phoneField"), "3001234567");
        // Ticks the second item, "art". The untouched "math" is still sent, as null.
        screen.click(screen.fieldItem(5, "checkbox_1"));
        screen.click(screen.fieldItem(6, "radio_1"));
        // The definition preselects "online", so this also shows that the highlight has moved to
        // the pressed button.
        QVERIFY(screen.fieldItem(6, "radio_1")->property("highlighted").toBool());
        QVERIFY(!screen.fieldItem(6, "radio_0")->property("highlighted").toBool());
        // Each radio button is (box width - 5) / count wide.
        const double boxWidth = screen.fieldItem(6, "radioOutline")->width();
        QCOMPARE(screen.fieldItem(6, "radio_0")->width(), (boxWidth - 5) / 2);

        {
            // The answers never reach the debug output, only their keys.
            DebugLogCapture log;
            // The capture has to exist before the click, because sending and its logging begin
            // with it.
            screen.click(screen.item("submitButton"));
            QVERIFY(waitFor([] { return Navigator::instance()->screens() == QStringList{"MyCourses"}; }));
            for (const char *answer : {"Ada", "2001-02-03", "+923001234567", "campus"})
                QVERIFY2(!log.text().contains(answer), answer);
            // Shows that the submission was logged at all; without this line the checks above
            // would also pass on an empty log.
            QVERIFY(log.text().contains("\"name\":\"********\""));
        }
        QString formId;
        const Json data = sentData(backend, &formId);
        QCOMPARE(formId, QString("7"));
        // Every typed answer is a string, the year included. The "select" field was never
        // answered, so its key is missing instead of null.
        QCOMPARE(toQ(data.dump()),
                 QString("{\"name\":\"Ada\",\"about\":\"Hi\",\"year\":\"2024\",\"born\":\"2001-02-03\","
                         "\"phone\":\"+923001234567\",\"topics\":{\"math\":null,\"art\":true},"
                         "\"mode\":\"campus\"}"));
        QVERIFY(ToastHost::instance()->history().isEmpty());
    }

    // A required form without fields shows the loading indicator in their place and "Submit",
    // which sends "formID" then "data" holding an empty object and goes on to My Courses, whether
    // the student taps it or presses it through the accessibility interface; a null description
    // shows no line.
    void emptyFieldList_data()
    {
        QTest::addColumn<bool>("accessibilityPress");
        QTest::newRow("tapped") << false;
        QTest::newRow("accessibility press") << true;
    }
    void emptyFieldList()
    {
        QFETCH(bool, accessibilityPress);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        backend.on("POST", "/Form/Submission", submissionReply("Success"));
        // With no fields there is nothing to fail the check, so even a required form can be sent
        // at once.
        FormScreen screen(form(true, Json::array(), nullptr));
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        QVERIFY(screen.shown("fieldsLoading"));
        QVERIFY(!screen.shown("formDescription"));
        QVERIFY(!screen.shown("laterButton"));
        QQuickItem *submit = screen.item("submitButton");
        QVERIFY(submit->isVisible());
        QCOMPARE(submit->property("text").toString(), QString("Submit"));
        if (accessibilityPress) {
            // Accessibility is switched on before the button's interface is asked for. The press
            // below then goes through that interface and involves no mouse event.
            QAccessible::setActive(true);
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface(submit);
            QVERIFY(button && button->actionInterface());
            QCOMPARE(button->text(QAccessible::Name), QString("Submit"));
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            screen.click(submit);
        }
        QVERIFY(waitFor([] { return Navigator::instance()->screens() == QStringList{"MyCourses"}; }));
        const auto sent = backend.requestsTo("/Form/Submission");
        QCOMPARE(sent.size(), 1);
        // Compared as bytes, so the order of the members counts. The numeric id 7 is sent as the
        // text "7", and the empty answers as the text "{}".
        QCOMPARE(sent.first().body, QByteArray("{\"formID\":\"7\",\"data\":\"{}\"}"));
    }

    // A submission not answered "Success" gives the buttons back with a toast; sending again
    // works.
    void refusedSubmissionCanBeRetried_data()
    {
        // Selects the branch of the switch in the reply handler below; the numbers have no other
        // meaning.
        QTest::addColumn<int>("kind");
        QTest::newRow("other status") << 0;
        // The status in this body is "Success", but without a payload it still counts as refused.
        QTest::newRow("no payload") << 1;
        QTest::newRow("backend error") << 2;
        QTest::newRow("connection dropped") << 3;
    }
    void refusedSubmissionCanBeRetried()
    {
        QFETCH(int, kind);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        bool refuse = true;
        // The handler builds its reply for each request and captures "refuse" by reference, so
        // changing that variable later changes the next answer.
        backend.on("POST", "/Form/Submission", [&](const FakeBackend::Request &) {
            if (!refuse)
                return submissionReply("Success");
            Reply r;
            switch (kind) {
            case 0: r = submissionReply("Pending"); break;
            case 1: r.body = "{\"status\":\"Success\"}"; break;
            case 2: r = FakeBackend::error(400, "1002", "Bad form"); break;
            default: r = FakeBackend::dropped(); break;
            }
            // Keeps the request open long enough for the loading indicator to be seen in place of
            // the buttons.
            r.delayMs = 200;
            return r;
        });
        FormScreen screen(form(true, Json::array({field("name", "text", true, "Name")})));
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        screen.type(screen.fieldItem(0, "textField"), "Ada");
        screen.click(screen.item("submitButton"));
        QVERIFY(waitFor([&] { return screen.shown("submitLoading"); }));
        QVERIFY(!screen.shown("formButtons"));
        QVERIFY(waitFor([&] { return screen.shown("formButtons"); }));
        QVERIFY(!screen.shown("submitLoading"));
        // All four kinds of failure give the same single message; the backend's own "Bad form" is
        // not shown.
        QCOMPARE(ToastHost::instance()->history(), QStringList{DynamicFormController::notSentMessage()});
        QVERIFY(waitFor([&] { return screen.drawnToast() == DynamicFormController::notSentMessage(); }));
        QCOMPARE(Navigator::instance()->currentScreen(), QString("DynamicForm"));

        // The name is not typed again. The second attempt passes the required check only because
        // the form kept its answers.
        refuse = false;
        screen.click(screen.item("submitButton"));
        QVERIFY(waitFor([] { return Navigator::instance()->currentScreen() == "MyCourses"; }));
    }

    // Closing the screen while its submission runs touches nothing of it afterwards.
    void closedWhileSending()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        Reply slow = submissionReply("Success");
        // The reply comes 300 ms after the request, when the screen is already gone, and the 600
        // ms wait below covers its arrival.
        slow.delayMs = 300;
        backend.on("POST", "/Form/Submission", slow);
        // Held by pointer so that the test can destroy the screen in the middle of the request.
        auto screen = std::make_unique<FormScreen>(form(true, Json::array()));
        QVERIFY2(screen->host.screen(), qPrintable(screen->host.error()));
        screen->controller()->submit();
        screen.reset();
        runEventsFor(600);
        // The screen is destroyed right after submit(), before the event loop runs again in this
        // test, yet the request must still arrive, and only once.
        QCOMPARE(backend.requestsTo("/Form/Submission").size(), 1);
    }
};

LMS_QUICK_TEST_MAIN(TestDynamicForm)
#include "tst_dynamic_form.moc"
