/*
 * Drives the edit profile screen through mouse clicks, key presses and direct controller calls,
 * with a local HTTP server standing in for the backend. A screen test starts the server, points a
 * test environment at it and signs in a user written as JSON before it builds the screen, because
 * the screen loads its boxes from that stored user. It then checks what the boxes show, what the
 * stores hold and which requests reached the server. The navigator, toast history, stores and hero
 * flights are process-wide singletons, so leftovers from one test would show up in the next unless
 * they are reset.
 */
#include "components/hero_flights.h"
#include "components/toaster.h"
#include "fake_backend.h"
#include "profile/edit_profile_controller.h"
#include "profile/profile_fields.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "store/user.module.h"
#include "test_support.h"
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Both macros have to stand outside any namespace. The metatype declaration lets a whole server
// reply be a column of a test table, as cameraPhotoRemovedAfterUpload_data needs.
Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)
Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace {
using Reply = FakeBackend::Reply;

// Builds a user record as JSON text. `members` is raw JSON without the outer braces, so a caller
// can leave a key out, make it empty or set it to null. An empty `members` adds no comma and gives
// a record with just id and email.
QString user(const QString &members)
{
    return "{\"id\":\"u1\",\"email\":\"ada@example.test\"" + (members.isEmpty() ? QString() : "," + members) + "}";
}

// The phone number is Pakistani while the country is GB, so a test can tell the phone box's
// country from the country box's. Tests derive variants by replacing quoted text such as "Ada" or
// "city", so those must stay unique in this string.
const QString kUser = user("\"username\":\"ada\",\"firstName\":\"Ada\",\"lastName\":\"Lovelace\",\"city\":\"London\","
                           "\"countryCode\":\"GB\",\"mobile\":\"+923001234567\"");

// Gives null when the property is absent or holds another type. `screen` itself must not be null.
EditProfileController *controllerOf(QQuickItem *screen)
{
    return qobject_cast<EditProfileController *>(screen->property("controller").value<QObject *>());
}

// The edit screen, shown with the stored user loaded.
struct EditScreen
{
    // The default width of 649 is the widest that still gives one column, see grid(). Sign in
    // before constructing this, as the constructor waits for the stored user to arrive.
    explicit EditScreen(int width = 649) : host(Route::EditProfile, {}, QSize(width, 1000))
    {
        // A screen that failed to load is left for the test to report through host.error(); asking
        // it for a controller here would dereference null.
        if (host.screen())
            waitFor([&] { return controller()->hasUser(); });
    }
    EditProfileController *controller() const { return controllerOf(host.screen()); }
    QQuickItem *item(const QString &name) const { return findItem(host.screen(), name); }
    QString boxText(const QString &box) const { return item(box)->property("text").toString(); }
    // Sends a real mouse press to the middle of the item, in window coordinates. Whatever lies on
    // top at that point receives it, so hidden or covered controls behave as they would for a
    // user.
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QTest::mouseClick(&host.window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Types `text` into a box in place of what it holds.
    void type(const QString &box, const QString &text)
    {
        // The boxes are composite items, and the phone box names its inner editor differently from
        // the others.
        QQuickItem *field = findItem(item(box), box == "phoneBox" ? "phoneField" : "textField");
        // Key events go to the item with focus, so the inner editor must have it before the first
        // key is sent.
        field->forceActiveFocus();
        // Select all and delete, so that the new text replaces the old instead of being added to
        // it.
        QTest::keyClick(&host.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&host.window(), Qt::Key_Backspace);
        typeText(&host.window(), text);
    }
    // Picks a country in the picker of `box`, by search and tap as the student does.
    bool pickCountry(const QString &box, const QString &search, const QString &code)
    {
        // The picker is looked up as a QObject child and its rows through contentItem, since a
        // popup's content is not among the visual children of the item that declares it.
        QObject *picker = item(box)->findChild<QObject *>("countryPicker");
        QMetaObject::invokeMethod(picker, "open");
        auto *content = picker->property("contentItem").value<QQuickItem *>();
        findItem(content, "countrySearch")->setProperty("text", search);
        QQuickItem *row = nullptr;
        // The row for the code may appear only some time after the search text is set, so it is
        // polled for. False means that it never came, and nothing was picked.
        if (!waitFor([&] { return (row = findItem(content, "country_" + code)) != nullptr; }))
            return false;
        // Emits the row's signal directly, so the row need not be scrolled into view or have
        // finished moving.
        QMetaObject::invokeMethod(row, "clicked");
        return true;
    }

    ScreenHost host;
};

// Counts by method as well as path, unlike the backend's own requestsTo(), which is given a path
// alone.
int requestsTo(const FakeBackend &backend, const QString &method, const QString &path)
{
    int n = 0;
    for (const auto &request : backend.requests())
        n += request.method == method && request.path == path;
    return n;
}
} // namespace

// The edit profile screen against a real HTTP server: checks, the phone and country boxes,
// saving a copy of the user, and the picture upload.
class TestEditProfile : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before any Qt Quick Controls are loaded; a later call has no
    // effect.
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    // Qt Test runs this before each test function and again for each data row. It puts MyCourses
    // below the edit screen, which is where Cancel must land, and drops toasts left by the
    // previous run.
    void init()
    {
        Navigator::instance()->pushNamedAndRemoveAll(Route::MyCourses);
        Navigator::instance()->pushNamed(Route::EditProfile);
        ToastHost::instance()->clearHistory();
    }

    // Every empty required field shows one toast, and nothing is sent.
    void requiredFields_data()
    {
        // An absent field counts the same as an empty one. The second row has neither country nor
        // mobile and still expects two toasts, so those two are not required; the four that are
        // required are user name, first name, last name and city.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("toasts");
        QTest::newRow("all filled") << kUser << 0;
        QTest::newRow("first name and city empty")
            << user("\"username\":\"ada\",\"firstName\":\"\",\"lastName\":\"L\",\"city\":\"\"") << 2;
        QTest::newRow("last name absent") << user("\"username\":\"ada\",\"firstName\":\"A\",\"city\":\"C\"") << 1;
        QTest::newRow("all four missing") << user("") << 4;
    }
    void requiredFields()
    {
        QFETCH(QString, stored);
        QFETCH(int, toasts);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(stored);
        // The replies are set for all rows, so a request sent by mistake would succeed and be
        // counted below.
        backend.on("PUT", "/user/profile", FakeBackend::payload(kUser.toUtf8()));
        backend.on("GET", "/user/me", FakeBackend::payload(kUser.toUtf8()));
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        screen.click("updateButton");
        // A fixed wait, because there is no event to wait for when the expected result is that
        // nothing is sent.
        runEventsFor(300);
        // QStringList(n, text) holds n copies of the text: with first name and city empty the
        // history must be exactly that message twice, and with all filled it must be empty.
        QCOMPARE(ToastHost::instance()->history(), QStringList(toasts, "Fields must not be empty"));
        QCOMPARE(requestsTo(backend, "PUT", "/user/profile"), toasts == 0 ? 1 : 0);
    }

    // The phone box starts from the stored number: its country and national number.
    void phoneFromStoredNumber_data()
    {
        // `mobile` is raw JSON, quotes included, so that one row can store a real null.
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("button");
        QTest::newRow("Pakistan") << "\"+923001234567\""
                                  << "PK"
                                  << "3001234567"
                                  << "+92";
        // Several countries share the dial code 1; this number is expected to open as US, split
        // into "1" and "5550100001".
        QTest::newRow("North America") << "\"+15550100001\""
                                       << "US"
                                       << "5550100001"
                                       << "+1";
        QTest::newRow("Germany") << "\"+4915550100005\""
                                 << "DE"
                                 << "15550100005"
                                 << "+49";
        // Without a usable number the box falls back to Pakistan with no digits. The next row
        // expects the same for text that cannot be read as a number.
        QTest::newRow("absent") << "null"
                                << "PK"
                                << ""
                                << "+92";
        QTest::newRow("not a number") << "\"call me\""
                                      << "PK"
                                      << ""
                                      << "+92";
    }
    void phoneFromStoredNumber()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, button);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(user("\"firstName\":\"A\",\"mobile\":" + mobile));
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        // QTEST compares with the named column of the current row, which is why "region" and
        // "digits" are not fetched above.
        QTEST(screen.controller()->phoneRegion(), "region");
        QTEST(screen.boxText("phoneBox"), "digits");
        const QString shown = findItem(screen.item("phoneBox"), "phoneCountryButton")->property("text").toString();
        // Just the end of the button text is checked, so what it shows before the dial code is
        // free to change.
        QVERIFY2(shown.endsWith(" " + button), qPrintable(shown));
        // The other boxes are filled and editable whatever the phone holds.
        QCOMPARE(screen.boxText("firstNameBox"), QString("A"));
    }

    // Typing digits, then changing only the country: "+", the new dial code, the same digits.
    void phoneEdits()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        // Only the national digits are typed. The dial code comes from the country the box already
        // has, +92 from the stored number, and the record gets the two joined.
        screen.type("phoneBox", "3111234567");
        QCOMPARE(screen.controller()->user()->mobile, std::optional<QString>("+923111234567"));
        QVERIFY(screen.pickCountry("phoneBox", "United Kingdom", "GB"));
        // The country change alone rewrites the record: 3111234567 goes from +923111234567 to
        // +443111234567, with no key pressed in the box.
        QCOMPARE(screen.controller()->user()->mobile, std::optional<QString>("+443111234567"));
        QCOMPARE(screen.boxText("phoneBox"), QString("3111234567"));
        QVERIFY(findItem(screen.item("phoneBox"), "phoneCountryButton")->property("text").toString().endsWith(" +44"));
    }

    // The country box: "Pakistan (PK)" with its flag on show, "PK" in the record.
    void countryPick()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        // A stored country shows as its bare code. The name and code together appear after a pick,
        // as checked below.
        QCOMPARE(screen.boxText("countryBox"), QString("GB"));
        // Typing into the country box changes nothing.
        screen.type("countryBox", "xyz");
        QCOMPARE(screen.controller()->user()->countryCode, std::optional<QString>("GB"));
        // A lower-case part of the name is enough to find the country.
        QVERIFY(screen.pickCountry("countryBox", "pakis", "PK"));
        QCOMPARE(screen.boxText("countryBox"), QString("Pakistan (PK)"));
        QCOMPARE(screen.item("countryBox")->property("flagEmoji").toString(),
                 QString::fromUtf8("\xF0\x9F\x87\xB5\xF0\x9F\x87\xB0"));
        QCOMPARE(screen.controller()->user()->countryCode, std::optional<QString>("PK"));
    }

    // Tests the list model on its own, without a screen or server.
    void countryList()
    {
        CountryListModel model;
        QVERIFY(model.rowCount() > 200);
        // The filter also matches dial codes, written with a plus. Other entries may match too, so
        // the test asks whether PK is among them and not for an exact count.
        model.setFilter("+92");
        QStringList codes;
        for (int i = 0; i < model.rowCount(); ++i)
            codes << model.data(model.index(i), CountryListModel::CodeRole).toString();
        QVERIFY(codes.contains("PK"));
        // A new filter replaces the old one and searches the full list again. It matches the shown
        // name, which ends in the code in brackets, so "(DE)" leaves a single row.
        model.setFilter("(DE)");
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0), CountryListModel::NameRole).toString(), QString("Germany (DE)"));
        // The dial code is kept without its plus, although the filter accepts one.
        QCOMPARE(model.data(model.index(0), CountryListModel::DialCodeRole).toString(), QString("49"));
    }

    void pickedDateText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("7 March 2024") << QDate(2024, 3, 7) << "2024-03-07";
        QTest::newRow("1 December 1999") << QDate(1999, 12, 1) << "1999-12-01";
        QTest::newRow("first date") << QDate(1950, 1, 1) << "1950-01-01";
        // Month and day get two digits but the year is written as it is. Qt's ISO format would
        // give "0999-05-20" here, so it cannot simply take the place of formatDate().
        QTest::newRow("year not padded") << QDate(999, 5, 20) << "999-05-20";
    }
    void pickedDateText()
    {
        QFETCH(QDate, date);
        QTEST(ProfileFields::formatDate(date), "text");
    }

    // "Update" saves the edited copy and refills the boxes from the record read back.
    void updateSavesAndReloads()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        // The quotes and capital letter make this match the first name and not the user name
        // "ada".
        const QString saved = QString(kUser).replace("\"Ada\"", "\"Grace\"");
        backend.on("PUT", "/user/profile", FakeBackend::payload(saved.toUtf8()));
        backend.on("GET", "/user/me", FakeBackend::payload(saved.toUtf8()));
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        screen.type("firstNameBox", "Grace");
        screen.click("updateButton");
        AuthState *auth = StoreRegistry::instance().authState();
        // Waits on the signed-in user and not on the PUT, since the save has ended for the student
        // only when the new record is in the store. The user may be null, hence the first check.
        QVERIFY(waitFor([&] { return auth->user() && auth->user()->firstName == "Grace"; }));
        const auto puts = backend.requestsTo("/user/profile");
        QCOMPARE(puts.size(), 1);
        const Json body = parseJson(puts[0].body.toStdString());
        QCOMPARE(toQ(body["firstName"].get<std::string>()), QString("Grace"));
        // The body also carries fields that were not edited, so saving a name must not lose the
        // phone number.
        QCOMPARE(toQ(body["mobile"].get<std::string>()), QString("+923001234567"));
        // The saved user must reach the stored preferences as well, or the old name would return
        // when the user is next loaded from there.
        QVERIFY(env.preferences()->getString("auth_user")->contains("Grace"));
        QCOMPARE(screen.boxText("firstNameBox"), QString("Grace"));
        QCOMPARE(StoreRegistry::instance().userState()->status(), QString(Status::Fetched));
        QVERIFY(ToastHost::instance()->history().isEmpty());
        // A successful save stays on the edit screen.
        QCOMPARE(Navigator::instance()->currentScreen(), QString("EditProfilePage"));
    }

    // "Cancel" leaves the signed-in user as it was.
    void cancelDiscardsEdits()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        screen.type("firstNameBox", "Grace");
        screen.type("cityBox", "Paris");
        screen.click("cancelButton");
        QCOMPARE(Navigator::instance()->currentScreen(), QString("MyCourses"));
        AuthState *auth = StoreRegistry::instance().authState();
        // The edits were made in the controller's own copy. If the boxes wrote to the stored user
        // directly, these two checks would find Grace and Paris.
        QCOMPARE(auth->user()->firstName, std::optional<QString>("Ada"));
        QCOMPARE(auth->user()->city, std::optional<QString>("London"));
        // Nothing at all was requested, so opening the screen must not fetch the user either.
        QVERIFY(backend.requests().isEmpty());
        // A second screen is built from the store, to show that the dropped edits do not come
        // back.
        EditScreen again;
        QCOMPARE(again.boxText("firstNameBox"), QString("Ada"));
    }

    // A refusal shows the server's message; the student's edits stay in the boxes.
    void refusedSaveShowsMessage()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        // The message given here must reach the toast word for word.
        backend.on("PUT", "/user/profile", FakeBackend::error(400, "1002", "The user name is taken."));
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        screen.type("usernameBox", "taken");
        screen.click("updateButton");
        QVERIFY(waitFor([&] { return !ToastHost::instance()->history().isEmpty(); }));
        QCOMPARE(ToastHost::instance()->history(), QStringList{"The user name is taken."});
        QCOMPARE(StoreRegistry::instance().userState()->status(), QString(Status::Failed));
        // A failed save must not refill the boxes from the stored user, whose name is still "ada".
        QCOMPARE(screen.boxText("usernameBox"), QString("taken"));
        // The button is hidden during a save, so seeing it again shows that the screen left its
        // saving state after the failure.
        QVERIFY(screen.item("updateButton")->isVisible());
    }

    // While a save runs neither button can be pressed and the upload button is hidden.
    void controlsWaitForTheSave()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        Reply slow = FakeBackend::payload(kUser.toUtf8());
        // The delay holds the save open long enough to look at the screen while it runs. Without
        // it the spinner could come and go between two polls.
        slow.delayMs = 600;
        backend.on("PUT", "/user/profile", slow);
        backend.on("GET", "/user/me", FakeBackend::payload(kUser.toUtf8()));
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        QVERIFY(screen.item("uploadButton")->isVisible());
        screen.click("updateButton");
        QVERIFY(waitFor([&] { return screen.item("savingSpinner")->isVisible(); }));
        QVERIFY(!screen.item("updateButton")->isVisible());
        QVERIFY(!screen.item("cancelButton")->isVisible());
        QVERIFY(!screen.item("uploadButton")->isVisible());
        // A press where the buttons were does nothing.
        screen.click("savingSpinner");
        QCOMPARE(Navigator::instance()->currentScreen(), QString("EditProfilePage"));
        // The buttons return when the save ends; the count below then shows that the press in
        // between started no second save.
        QVERIFY(waitFor([&] { return screen.item("updateButton")->isVisible(); }));
        QVERIFY(screen.item("uploadButton")->isVisible());
        QCOMPARE(backend.requestsTo("/user/profile").size(), 1);
    }

    // The picture: uploaded and saved, or, when cancelled or refused, left as it was.
    void pictureUpload_data()
    {
        // `status` is the user store's final state. Cancelling the picker ends as Failed, just
        // like a refused upload, though it sends nothing.
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("changed");
        QTest::newRow("uploaded") << "uploaded" << QString(Status::Fetched) << true;
        QTest::newRow("picker cancelled") << "cancelled" << QString(Status::Failed) << false;
        QTest::newRow("upload refused") << "refused" << QString(Status::Failed) << false;
        QTest::newRow("server error") << "server error" << QString(Status::Failed) << false;
    }
    void pictureUpload()
    {
        QFETCH(QString, outcome);
        QFETCH(bool, changed);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        // The addresses are built from the server's own base address so that the screen can really
        // load both pictures.
        const QString before = backend.baseUrl() + "/media/old.png";
        const QString after = backend.baseUrl() + "/media/uploads/1/new.png";
        // Slips the picture key in before "city", the least disturbance to the JSON text; `saved`
        // below is made in the same way.
        env.signIn(QString(kUser).replace("\"city\"", "\"profilePicture\":\"" + before + "\",\"city\""));
        // The upload's payload is a bare JSON string holding the new address, so the quotes belong
        // to it.
        Reply upload = FakeBackend::payload("\"" + after.toUtf8() + "\"", 201);
        if (outcome == "refused")
            upload = FakeBackend::error(400, "1041", "No file.");
        if (outcome == "server error")
            upload = FakeBackend::error(500, "1", "Storage is down.");
        backend.on("POST", "/file/upload", upload);
        const QString saved = QString(kUser).replace("\"city\"", "\"profilePicture\":\"" + after + "\",\"city\"");
        backend.on("PUT", "/user/profile", FakeBackend::payload(saved.toUtf8()));
        backend.on("GET", "/user/me", FakeBackend::payload(saved.toUtf8()));
        QTemporaryDir dir;
        const QString file = dir.filePath("new.png");
        QImage(8, 8, QImage::Format_RGB32).save(file);
        // Both pictures are served, so the screen draws whichever it shows.
        QFile picture(file);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        const Reply png{.body = picture.readAll(), .headers = {{"Content-Type", "image/png"}}};
        backend.on("GET", "/media/old.png", png);
        backend.on("GET", "/media/uploads/1/new.png", png);

        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        QCOMPARE(screen.controller()->pictureUrl(), before);
        // An empty string is how a cancelled picker reaches uploadImage().
        const QString picked = outcome == "cancelled" ? QString() : QUrl::fromLocalFile(file).toString();
        // Waits for the whole chain, the upload and then the save of the address it returned, so
        // the status can be read straight after.
        awaitTask(screen.controller()->uploadImage(picked));
        QTEST(StoreRegistry::instance().userState()->status(), "status");
        // Gives the screen a moment to take over the stored user before its picture is compared.
        runEventsFor(100);
        QCOMPARE(screen.controller()->pictureUrl(), changed ? after : before);
        QCOMPARE(StoreRegistry::instance().authState()->user()->profilePicture, changed ? after : before);
        QCOMPARE(requestsTo(backend, "POST", "/file/upload"), outcome == "cancelled" ? 0 : 1);
        // A failed upload must stop the chain: with no new address there is nothing to save.
        QCOMPARE(requestsTo(backend, "PUT", "/user/profile"), changed ? 1 : 0);
        if (changed) {
            const auto uploads = backend.requestsTo("/file/upload");
            QVERIFY(uploads[0].body.contains("name=\"Type\"") && uploads[0].body.contains("Image"));
            const Json body = parseJson(backend.requestsTo("/user/profile")[0].body.toStdString());
            QCOMPARE(toQ(body["profilePicture"].get<std::string>()), after);
            // The picture's save carries no first name, so text still being edited in the boxes is
            // not saved along with it.
            QVERIFY(body["firstName"].is_null());
        }
        // This holds for the failing rows too: they show in the status and raise no toast.
        QVERIFY(ToastHost::instance()->history().isEmpty());
    }

    // A photo from the camera lies in a folder of the screen's own that only the user can open,
    // and is removed once its upload has ended, whatever the outcome. A picture from the
    // gallery is the student's own and stays where it is.
    void cameraPhotoRemovedAfterUpload_data()
    {
        QTest::addColumn<bool>("fromCamera");
        QTest::addColumn<Reply>("upload");
        // Whether the file must still exist after the upload.
        QTest::addColumn<bool>("kept");
        const Reply uploaded = FakeBackend::payload("\"http://127.0.0.1:9/media/new.png\"", 201);
        QTest::newRow("camera, uploaded") << true << uploaded << false;
        QTest::newRow("camera, refused") << true << FakeBackend::error(400, "1041", "No file.") << false;
        QTest::newRow("camera, connection lost") << true << FakeBackend::dropped() << false;
        QTest::newRow("gallery, uploaded") << false << uploaded << true;
    }
    void cameraPhotoRemovedAfterUpload()
    {
        QFETCH(bool, fromCamera);
        QFETCH(Reply, upload);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        backend.on("PUT", "/user/profile", FakeBackend::payload(kUser.toUtf8()));
        QTemporaryDir gallery;
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        // The camera path is only a name until something writes to it, which the test does next in
        // the camera's place.
        const QString photo = fromCamera ? screen.controller()->cameraPhotoPath() : gallery.filePath("mine.png");
        QVERIFY(!photo.isEmpty());
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(photo)); // as the camera writes it
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        // The owner's bits are left out of the mask, since the rule concerns everyone else. An
        // empty result after masking means that no group or other bit is set.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        if (fromCamera) {
            const QString folder = QFileInfo(photo).absolutePath();
            QCOMPARE(QFileInfo(folder).permissions() & others, QFile::Permissions());
            // The photo must not lie in the shared pictures folder, where other programs would
            // find it.
            const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            QVERIFY(!pictures.isEmpty() && !folder.startsWith(pictures));
        }
        // Filled in by the handler while the request is being answered, because a camera photo is
        // already gone when uploadImage() finishes.
        QFile::Permissions sentWith;
        backend.on("POST", "/file/upload", [&](const FakeBackend::Request &) {
            sentWith = QFileInfo(photo).permissions();
            return upload;
        });

        // The camera hands over a path, the gallery a file address.
        awaitTask(screen.controller()->uploadImage(fromCamera ? photo : QUrl::fromLocalFile(photo).toString()));
        QVERIFY(!backend.requestsTo("/file/upload").isEmpty()); // a lost connection is tried twice
        // The exact bytes must be in the request, which shows that the file was read before it was
        // removed.
        QVERIFY(backend.requestsTo("/file/upload")[0].body.contains(bytes));
        QTEST(QFile::exists(photo), "kept");
        if (fromCamera)
            QCOMPARE(sentWith & others, QFile::Permissions());
    }

    // Leaving the screen takes the camera's folder with it, with a photo never uploaded.
    void cameraFolderGoesWithTheScreen()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        QString first;
        {
            // The inner block ends the screen's life, and with it the controller's, before the
            // checks that follow.
            EditScreen screen;
            QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
            first = screen.controller()->cameraPhotoPath();
            const QString second = screen.controller()->cameraPhotoPath();
            // Each call names a new file in the same folder, so a second photo does not overwrite
            // the first.
            QVERIFY(first != second);
            QCOMPARE(QFileInfo(second).absolutePath(), QFileInfo(first).absolutePath());
            // Written but never uploaded, so the clean-up after an upload does not apply and the
            // folder must go even though it is not empty.
            QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(first));
        }
        QVERIFY(!QFile::exists(first));
        QVERIFY(!QFileInfo::exists(QFileInfo(first).absolutePath()));
    }

    // Where the device has no camera the student is told so, and nothing is sent.
    void noCamera()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        screen.click("uploadButton");
        QObject *sheet = screen.host.screen()->findChild<QObject *>("imagePickingSheet");
        // A popup reports `opened` once its opening transition has ended, so the tap below does
        // not meet a sheet still in motion.
        QVERIFY(waitFor([&] { return sheet->property("opened").toBool(); }));
        auto *content = sheet->property("contentItem").value<QQuickItem *>();
        QCOMPARE(findItem(content, "fromCamera")->property("text").toString().endsWith("From Camera"), true);
        QMetaObject::invokeMethod(findItem(content, "fromCamera"), "clicked");
        QVERIFY(waitFor([&] { return !ToastHost::instance()->history().isEmpty(); }));
        QCOMPARE(ToastHost::instance()->history(), QStringList{"No camera was found on this device"});
        // The sheet must close by itself after the toast; its closing transition takes time, hence
        // the wait.
        QVERIFY(waitFor([&] { return !sheet->property("visible").toBool(); }));
        QVERIFY(backend.requests().isEmpty());
    }

    // The picture flies in from where the profile page's was, and Cancel sends it back.
    void pictureMovesBetweenScreens()
    {
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        // Launched before the screen exists, as the profile page would do on leaving, so the
        // flight is pending when the edit screen looks for it. The start is 40 wide, well under
        // the 100 tested below.
        HeroFlights::instance()->launch("user_profile_pic", QRectF(10, 10, 40, 40), nullptr);
        EditScreen screen;
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        QQuickItem *picture = screen.item("editProfilePicture");
        // Measures the picture as drawn, with scaling applied. Its plain width is the size it
        // rests at, so the two differ during the flight and agree at the end.
        auto shownWidth = [&] { return picture->mapRectToScene(picture->boundingRect()).width(); };
        // Catches the small stage first. Without this, a picture that never flew would pass the
        // next check at once.
        QVERIFY(waitFor([&] { return shownWidth() < 100; }, 1000));
        QVERIFY(waitFor([&] { return qAbs(shownWidth() - picture->width()) < 0.5; }, 2000));
        // Taking a flight removes it, so an empty answer proves that the screen has consumed it.
        QVERIFY(HeroFlights::instance()->takePending("user_profile_pic").isEmpty());

        // Created after the arrival, so it counts just the flight that Cancel launches.
        QSignalSpy flights(HeroFlights::instance(), &HeroFlights::launched);
        screen.click("cancelButton");
        QCOMPARE(flights.size(), 1);
        QCOMPARE(flights[0][0].toString(), QString("user_profile_pic"));
        QCOMPARE(flights[0][1].toRectF(), picture->mapRectToScene(picture->boundingRect()));
        // No page is there to receive the return flight. It is taken here so that it does not
        // start an animation in a later test.
        HeroFlights::instance()->takePending("user_profile_pic");
    }

    // One column below 650, two from there; every cell eight times as wide as high, or taller.
    void grid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // 649 and 650 lie on either side of the switch to two columns.
        QTest::newRow("649") << 649 << 1;
        QTest::newRow("650") << 650 << 2;
        QTest::newRow("1400") << 1400 << 2;
    }
    void grid()
    {
        QFETCH(int, width);
        FakeBackend backend;
        TestEnv env(backend.baseUrl());
        env.signIn(kUser);
        EditScreen screen(width);
        QVERIFY2(screen.host.screen(), qPrintable(screen.host.error()));
        QQuickItem *grid = screen.item("fieldGrid");
        QTEST(grid->property("columns").toInt(), "columns");
        // This limit matters in the 1400 row, where the window is wider than the grid may become.
        QVERIFY(grid->width() <= 1100);
        QQuickItem *box = screen.item("firstNameBox");
        // A box 400 wide must be at least 50 high; the half pixel allows for rounding in the
        // layout.
        QVERIFY(box->height() >= box->width() / 8 - 0.5);
    }
};

// The moc file is included after this line because a class with Q_OBJECT defined in a .cpp file
// needs its generated code in the same translation unit.
LMS_QUICK_TEST_MAIN(TestEditProfile)
#include "tst_edit_profile.moc"
