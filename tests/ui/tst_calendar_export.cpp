/*
 * Draws the Reminders page or a single live class row against a fake backend, presses its calendar
 * button and reads the resulting file back. The desktop opener is replaced by a function that
 * stores each address in a list; the last of these is parsed and its events are looked up by UID.
 * A toast marks the end of an export, so the tests wait for it before they look at the file. The
 * opened addresses, the toast history and the files folder outlive a single test, so they are
 * emptied before each one.
 */
#include "accessibility.h"
#include "components/toaster.h"
#include "components/url_launcher.h"
#include "fake_backend.h"
#include "ics_reader.h"
#include "models/content_model.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "screen_host.h"
#include "store/auth.module.h"
#include "test_support.h"
#include "utils/address_policy.h"
#include <QFileInfo>
#include <QtTest>

namespace {
QStringList g_opened;
// What the replaced opener reports back; false plays a desktop that refuses the file. The address
// is recorded in g_opened either way, so the file can be examined after a refusal too.
bool g_openSucceeds = true;

// The times carry no zone offset. The tests expect them to be taken as UTC: "2024-03-05T10:00:00"
// has to come out as "2024-03-05T10:00:00+00:00".
Json liveClass(const char *id, const char *title, const char *from, const char *to)
{
    return {{"id", id}, {"type", "LiveClass"}, {"title", title}, {"availableFrom", from}, {"availableTo", to}};
}
// Works on its own copy, so the list entry passed in stays without an address. That way the
// upcoming list holds no joining address and the export has to ask /content/<id> for it.
Json withJoiningUrl(Json content, const char *url)
{
    content["data"] = {{"joining_Url", url}};
    return content;
}
} // namespace

// "Add to calendar" on a live class row and "Export to calendar" on Reminders: the file handed
// to the desktop, read back by an independent reader, and what the student is told.
class TestCalendarExport : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<TestEnv> env;

    // The calendar file of the last hand-over, as the reader sees it.
    std::optional<Json> lastFile(QString *error)
    {
        if (g_opened.isEmpty()) {
            *error = "nothing was opened";
            return std::nullopt;
        }
        // The opener was given a URL, so it is turned into a local path before reading. As with an
        // empty list, a failure is explained through `error`, which the callers print.
        return readCalendarFile(QUrl(g_opened.last()).toLocalFile(), error);
    }
    // A later event with the same UID replaces the earlier one, so a size of 3 stands for three
    // different UIDs.
    static QHash<QString, Json> byUid(const Json &calendar)
    {
        QHash<QString, Json> events;
        for (const Json &event : calendar.at("events"))
            events.insert(QString::fromStdString(event.at("uid").get<std::string>()), event);
        return events;
    }
    // Presses "Export to calendar" on a freshly drawn Reminders and waits for the toast.
    bool exportFromReminders()
    {
        // The history grows over several exports in one test, so the wait is for more toasts than
        // before the press. With one toast left from the first export, the second is done when
        // there are two.
        const qsizetype toasts = ToastHost::instance()->history().size();
        ScreenHost host("content/UpcomingContentUI.qml", QSize(649, 700));
        // The rows appear once the list has been answered, so the press comes when there are
        // classes to export.
        if (!host.screen() || !waitFor([&] { return !visibleItems(host.screen(), "liveClassRow").isEmpty(); }))
            return false;
        QQuickItem *button = findItem(host.screen(), "exportToCalendarButton");
        if (!button || !button->isVisible() || accessibleName(button) != "Export to calendar")
            return false;
        // Emits the button's signal directly, without a pointer event. The host stays alive until
        // the toast has come, because leaving this function destroys the page and its engine.
        QMetaObject::invokeMethod(button, "clicked");
        return waitFor([&] { return ToastHost::instance()->history().size() > toasts; });
    }

private slots:
    void initTestCase()
    {
        // Moves the writable locations of QStandardPaths away from the user's real ones. It has to
        // come before the first init(), which deletes a whole folder.
        QStandardPaths::setTestModeEnabled(true);
        UrlLauncher::setOpenerForTests([](const QString &url) {
            g_opened << url;
            return g_openSucceeds;
        });
    }
    void init()
    {
        g_opened.clear();
        g_openSucceeds = true;
        ToastHost::instance()->clearHistory();
        QDir(AddressPolicy::ownFilesFolder()).removeRecursively();
        // The backend comes first because the environment needs its address. Sign-in comes last,
        // as it writes into the preference store that the environment configures.
        backend = std::make_unique<FakeBackend>();
        env = std::make_unique<TestEnv>(backend->baseUrl());
        // The id 42 returns in the preference key "calendar_events_42", and the token is one of
        // the texts that must not appear in the file.
        env->signIn(R"({"id":"42","firstName":"Ada"})", "sessionTok77");
    }
    void cleanup()
    {
        // The environment goes first: its destructor waits for running saves, and its
        // configuration points at the backend.
        env.reset();
        backend.reset();
    }

    // Reminders exported twice around a move by the backend: the same UIDs, the moved class's
    // sequence raised and the others' kept, times in UTC, the joining page only over https and
    // without its query, and no credential of the session anywhere in the file.
    void remindersExport()
    {
        // The first title holds a comma, a semicolon and a backslash, which iCalendar text has to
        // escape, so it shows whether escaping survives the round trip. The recording has no time
        // window and must not become an event: four entries, three events.
        Json classes =
            Json::array({liveClass("31", "Algebra, part 1; room \\ 2", "2024-03-05T10:00:00", "2024-03-05T11:00:00"),
                         liveClass("32", "Geometry", "2024-03-06T09:30:00", "2024-03-06T10:30:00"),
                         liveClass("33", "Physics", "2024-03-06T14:00:00", "2024-03-06T15:00:00"),
                         {{"id", "34"}, {"type", "RecordedVideos"}, {"title", "Recording"}}});
        backend->on("GET", "/content/upcoming", FakeBackend::payloadOf(classes));
        // The three detail answers cover the cases for the address: https with a query, plain
        // http, and a request that fails. Only the first may give a URL; the other two classes
        // must still be exported, without one.
        backend->on("GET", "/content/31",
                    FakeBackend::payloadOf(
                        withJoiningUrl(classes[0], "https://meet.example.test/j/31?pwd=Pw0rd31&tk=webTok31")));
        backend->on("GET", "/content/32",
                    FakeBackend::payloadOf(withJoiningUrl(classes[1], "http://meet.example.test/j/32")));
        backend->on("GET", "/content/33", FakeBackend::error(404, "1004", "No content with the id 33."));

        QVERIFY(exportFromReminders());
        QCOMPARE(ToastHost::instance()->history(), QStringList{"Calendar file opened"});
        QCOMPARE(g_opened.size(), 1);
        const QString path = QUrl(g_opened[0]).toLocalFile();
        QCOMPARE(QFileInfo(path).fileName(), QString("live-classes.ics"));
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(AddressPolicy::ownFilesFolder()).absoluteFilePath());
        // The mask leaves out the 0x0700 digit, in which Qt repeats the rights of the current
        // user. What remains is owner, group and others, so equality means that only the owner has
        // rights: 0600 for the file and 0700 for the folder.
        QCOMPARE(QFileInfo(path).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFileInfo(AddressPolicy::ownFilesFolder()).permissions() & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QString error;
        std::optional<Json> calendar = lastFile(&error);
        QVERIFY2(calendar, qPrintable(error));
        QHash<QString, Json> events = byUid(*calendar);
        QCOMPARE(events.keys().size(), 3);
        const Json algebra = events.value("31@127.0.0.1");
        QCOMPARE(algebra.at("summary").get<std::string>(), "Algebra, part 1; room \\ 2");
        QCOMPARE(algebra.at("start").at("iso").get<std::string>(), "2024-03-05T10:00:00+00:00");
        QVERIFY(algebra.at("start").at("utc").get<bool>() && algebra.at("end").at("utc").get<bool>());
        QCOMPARE(algebra.at("url").get<std::string>(), "https://meet.example.test/j/31");
        QVERIFY(events.value("32@127.0.0.1").at("url").is_null());
        QVERIFY(events.value("33@127.0.0.1").at("url").is_null());
        // A first export starts each event at sequence 0, the base for the comparison after the
        // move.
        for (const Json &event : events)
            QCOMPARE(event.at("sequence").get<int>(), 0);

        // Nothing the session sends or holds is in the file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw bytes are searched rather than the parsed events, so a secret in a property that
        // the reader ignores would be found as well.
        const QByteArray bytes = file.readAll();
        QList<QByteArray> secrets{"sessionTok77",
                                  "Pw0rd31",
                                  "webTok31",
                                  "pwd=",
                                  "sysToken9",
                                  AppConfig::current().androidAppKey.toUtf8(),
                                  AppConfig::current().windowsAppKey.toUtf8()};
        // Takes the header values from a request that was really sent, so credentials built while
        // sending are covered too. Values of four characters or fewer are skipped: an empty one is
        // contained in any text, and a very short one could match by chance.
        const FakeBackend::Request sent = backend->requestsTo("/content/upcoming").last();
        for (const char *header : {"authtoken", "authorization", "devicetoken"})
            if (sent.header(header).size() > 4)
                secrets << sent.header(header);
        for (const QByteArray &secret : secrets)
            QVERIFY2(!bytes.contains(secret), secret.constData());

        // The backend moves Geometry; the next export keeps every UID and raises its sequence only.
        classes[1]["availableFrom"] = "2024-03-06T11:00:00";
        classes[1]["availableTo"] = "2024-03-06T12:00:00";
        // Only the list is changed. The answer for /content/32 was built earlier and still says
        // 09:30, so the expected start of 11:00 has to come from the list.
        backend->on("GET", "/content/upcoming", FakeBackend::payloadOf(classes));
        // The first round sees the new times and raises the sequence from 0 to 1. The second sees
        // the same times again and must leave it at 1, which needs the times of the previous
        // export to be remembered.
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(exportFromReminders());
            calendar = lastFile(&error);
            QVERIFY2(calendar, qPrintable(error));
            events = byUid(*calendar);
            QCOMPARE(events.keys().size(), 3);
            QCOMPARE(events.value("31@127.0.0.1").at("sequence").get<int>(), 0);
            QCOMPARE(events.value("32@127.0.0.1").at("sequence").get<int>(), 1); // once, not per export
            QCOMPARE(events.value("32@127.0.0.1").at("start").at("iso").get<std::string>(),
                     "2024-03-06T11:00:00+00:00");
            QCOMPARE(events.value("33@127.0.0.1").at("sequence").get<int>(), 0);
        }

        // Sign-out forgets what was written and removes the files.
        QVERIFY(env->preferences()->containsKey("calendar_events_42"));
        AuthState auth;
        awaitTask(auth.logout(AuthState::SessionEnd::SignedOut));
        QVERIFY(!env->preferences()->containsKey("calendar_events_42"));
        QVERIFY(!QFileInfo::exists(path));
    }

    // While an export asks for the joining addresses the button waits: a second press sends
    // nothing more and makes no second file.
    void remindersExportWaitsForItsRequests()
    {
        const Json classes = Json::array({liveClass("31", "Algebra", "2024-03-05T10:00:00", "2024-03-05T11:00:00")});
        backend->on("GET", "/content/upcoming", FakeBackend::payloadOf(classes));
        FakeBackend::Reply slow = FakeBackend::payloadOf(withJoiningUrl(classes[0], "https://meet.example.test/j/31"));
        // Long enough to look at the button while the request is open, and well below the 3000 ms
        // request timeout set by TestEnv.
        slow.delayMs = 600;
        backend->on("GET", "/content/31", slow);

        ScreenHost host("content/UpcomingContentUI.qml", QSize(649, 700));
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QTRY_VERIFY(!visibleItems(host.screen(), "liveClassRow").isEmpty());
        QQuickItem *button = findItem(host.screen(), "exportToCalendarButton");
        QVERIFY(button && button->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
        QTRY_COMPARE(backend->requestsTo("/content/31").size(), 1);
        QVERIFY(!button->isEnabled());
        // Emitting the signal works on a disabled button too, so this reaches the handler itself
        // and not just the disabled state.
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
        QTRY_COMPARE(ToastHost::instance()->history(), QStringList{"Calendar file opened"});
        QVERIFY(button->isEnabled());
        // Checked after the toast, when the export is over: a second request or hand-over caused
        // by the extra press would raise these counts.
        QCOMPARE(backend->requestsTo("/content/31").size(), 1);
        QCOMPARE(g_opened.size(), 1);
    }

    // The row's "Add to calendar": there with its name when the class has a time window, and
    // pressing it hands the class's own file to the desktop; a failed hand-over is told.
    void rowAddToCalendar_data()
    {
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("openSucceeds");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("opened") << true << true << QStringList{"Calendar file opened"};
        QTest::newRow("desktop refuses") << true << false << QStringList{"Could not open the calendar file"};
        QTest::newRow("no time window") << false << true << QStringList{};
    }
    void rowAddToCalendar()
    {
        QFETCH(bool, timed);
        QFETCH(bool, openSucceeds);
        QFETCH(QStringList, toasts);
        g_openSucceeds = openSucceeds;
        const Json json = timed ? liveClass("31", "Algebra live", "2024-03-05T10:00:00", "2024-03-05T11:00:00")
                                : Json{{"id", "31"}, {"type", "LiveClass"}, {"title", "Algebra live"}};
        // The row's own content has no joining address, so the one expected in the file comes from
        // this answer, without its "?pwd=x".
        backend->on("GET", "/content/31",
                    FakeBackend::payloadOf(withJoiningUrl(json, "https://meet.example.test/j/31?pwd=x")));
        ScreenHost host("content/LiveClassRow.qml", QSize(600, 80),
                        {{"content", QVariant::fromValue(ContentModel::fromJson(json))}});
        QVERIFY2(host.screen(), qPrintable(host.error()));
        QQuickItem *button = findItem(host.screen(), "addToCalendarButton");
        // findItem also returns hidden items, so the button exists in each case and only its
        // visibility depends on the time window.
        QVERIFY(button);
        QCOMPARE(button->isVisible(), timed);
        if (!timed)
            return;
        QCOMPARE(accessibleName(button), QString("Add to calendar"));
        QCOMPARE(accessibleRole(button), QAccessible::Button);
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
        QTRY_COMPARE(ToastHost::instance()->history(), toasts);
        // Holds for the refused case as well, so the checks of the file below run for both
        // outcomes.
        QCOMPARE(g_opened.size(), 1);
        QVERIFY(g_opened[0].endsWith("/live-class-31.ics"));
        // The row did not join: no spinner.
        QVERIFY(!findItem(host.screen(), "liveClassSpinner")->isVisible());
        QString error;
        const std::optional<Json> calendar = lastFile(&error);
        QVERIFY2(calendar, qPrintable(error));
        const QHash<QString, Json> events = byUid(*calendar);
        QCOMPARE(events.keys(), QStringList{"31@127.0.0.1"});
        QCOMPARE(events.value("31@127.0.0.1").at("url").get<std::string>(), "https://meet.example.test/j/31");
    }
};

LMS_QUICK_TEST_MAIN(TestCalendarExport)
#include "tst_calendar_export.moc"
