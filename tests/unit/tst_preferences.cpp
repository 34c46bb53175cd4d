/*
 * Checks how preferences, the token, theme settings and configuration are kept, by driving the
 * real classes and then reading back memory, the file on disk or both. Asynchronous calls are run
 * to their end with awaitTask. PreferenceStore::configure sets the file and credential store for
 * the instance obtained next, so a test that calls it fetches the store pointer again to see what
 * was really persisted. Saves happen in the background, so tests wait for them before they read
 * the file.
 */
#include "fake_backend.h"
#include "store/auth.module.h"
#include "store/settings.module.h"
#include "store/statuses.h"
#include "test_support.h"
#include "utils/theme_colors.h"
#include <QCoroTimer>
#include <QFile>
#include <QtTest>

// Preference store, credential store, sign-out clearing, settings and theme colours, configuration.
class TestPreferences : public QObject
{
    Q_OBJECT

    static QByteArray fileBytes(const QString &path)
    {
        // A file that cannot be opened reads as empty, so a check that some text is absent also
        // holds when no file was written.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // The three setters are not awaited: each value must be readable at once, whether or not its
    // save has reached the disk.
    void valuesAndImmediateReads()
    {
        TestEnv env("http://127.0.0.1:9");
        PreferenceStore *prefs = env.preferences();
        QCOMPARE(awaitTask(PreferenceStore::getInstance()), prefs); // obtained once
        prefs->setString("auth_user", "{\"id\":\"1\"}");
        prefs->setBool("is_dark_theme", true);
        // The number is too large for 32 bits, so reading it back also proves that integers keep
        // their 64-bit range.
        prefs->setInt("last_token_time", 1700000000123);
        QCOMPARE(prefs->getString("auth_user"), QString("{\"id\":\"1\"}"));
        QCOMPARE(prefs->getBool("is_dark_theme"), true);
        QCOMPARE(prefs->getInt("last_token_time"), 1700000000123);
        QVERIFY(!prefs->containsKey("primaryColor"));
        QVERIFY(awaitTask(prefs->remove("auth_user")));
        QVERIFY(!prefs->containsKey("auth_user"));
    }

    // Saves are written in the background: a burst of them ends with the file holding the last
    // values, a large value included, and a new store on the same file reads them back.
    void backgroundSavesKeepTheirOrder()
    {
        TestEnv env("http://127.0.0.1:9");
        PreferenceStore *prefs = env.preferences();
        // 524288 characters make this save much heavier than the small ones behind it. If saves
        // could overtake each other, this one might land last and bring old values back.
        const QString large(512 * 1024, QChar('x'));
        prefs->setString("user_product_variants", large);
        for (int i = 0; i < 20; ++i)
            prefs->setInt("last_token_time", i);
        prefs->remove("user_product_variants");
        // Awaiting only the last save is enough, because order is kept: once it is done, the
        // removal queued before it has been written too.
        QVERIFY(awaitTask(prefs->setString("auth_user", "{}")));
        QVERIFY(!fileBytes(env.settingsFile()).contains("xxxx"));

        // The large value returns after its removal, and this time nothing is awaited.
        // waitForSaves must finish before a second store reads the same file.
        prefs->setString("user_product_variants", large);
        prefs->waitForSaves();
        PreferenceStore::configure(env.settingsFile(), CredentialStore::memory());
        PreferenceStore *reopened = env.preferences();
        // A different instance shows that the values below come from the file and not from the
        // first store's memory.
        QVERIFY(reopened != prefs);
        // The loop wrote 0 to 19, so 19 is the last value and anything lower would mean a
        // reordered or lost save.
        QCOMPARE(reopened->getInt("last_token_time"), 19);
        QCOMPARE(reopened->getString("auth_user"), QString("{}"));
        QCOMPARE(reopened->getString("user_product_variants"), large);
    }

    // The key decides where a string goes: "token" is kept out of the settings file, while
    // "device_token" is written to it.
    void tokenNeverInSettingsFile()
    {
        TestEnv env("http://127.0.0.1:9");
        PreferenceStore *prefs = env.preferences();
        QVERIFY(awaitTask(prefs->setString("token", "very-secret-token")));
        QVERIFY(awaitTask(prefs->setString("device_token", "dev-1")));
        QCOMPARE(prefs->getString("token"), QString("very-secret-token"));
        const QByteArray onDisk = fileBytes(env.settingsFile());
        // Finding the device token proves that the file was written and read, which gives the
        // absence check on the next line its meaning.
        QVERIFY(onDisk.contains("dev-1"));
        QVERIFY(!onDisk.contains("very-secret-token"));
    }

    // Runs against the desktop's Secret Service where one is reachable (scripts/test starts one).
    void tokenLivesInOsCredentialStore()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("p.ini");
        PreferenceStore::configure(file, CredentialStore::keychain("quillbrook-lms-test"));
        PreferenceStore *prefs = awaitTask(PreferenceStore::getInstance());
        // Reachability is known only once getInstance has completed. Without a credential store
        // the token would stay in memory and could not survive the reconfiguring below.
        if (!prefs->credentialStoreReachable())
            QSKIP("no credential store on this machine");
        QVERIFY(awaitTask(prefs->setString("token", "keychain-token")));
        // A new store under the same service name has no memory of the first one. The token it
        // returns must have come from the credential store, since the file is shown not to hold
        // it.
        PreferenceStore::configure(file, CredentialStore::keychain("quillbrook-lms-test"));
        prefs = awaitTask(PreferenceStore::getInstance());
        QCOMPARE(prefs->getString("token"), QString("keychain-token"));
        QVERIFY(!fileBytes(file).contains("keychain-token"));
        // clear must reach the credential store as well as the file. It also keeps the test's
        // token from staying behind on the machine, and the third store confirms that it is gone.
        QVERIFY(awaitTask(prefs->clear()));
        PreferenceStore::configure(file, CredentialStore::keychain("quillbrook-lms-test"));
        prefs = awaitTask(PreferenceStore::getInstance());
        QVERIFY(!prefs->containsKey("token"));
    }

    // A credential store that refuses, or does not answer within its time, is left for the run:
    // the token lives in memory only, and start-up goes on. An answer that arrives just as the
    // time runs out is taken or ignored as a whole, never half.
    void unreachableCredentialStoreKeepsTokenInMemory_data()
    {
        using namespace std::chrono_literals;
        // The delays are derived from the store's own limit, so the rows stay on the right side of
        // it when the limit changes.
        const int timeoutMs = int(PreferenceStore::kCredentialTimeout.count());
        QTest::addColumn<int>("answerAfterMs"); // -1: refuses at once
        QTest::addColumn<bool>("stalled");      // the app is busy from before the answer to after the timeout
        QTest::newRow("refuses") << -1 << false;
        QTest::newRow("never answers in time") << timeoutMs + 300 << false;
        // The answer is due 300 ms before the limit. The stall starts 100 ms before the answer and
        // lasts 800 ms, so it ends about 400 ms after the limit, when answer and timeout are both
        // waiting to be handled.
        QTest::newRow("answers in time, seen only as the time runs out") << timeoutMs - 300 << true;
    }
    // Start-up must complete in each row. The stalled row must end with the token taken and the
    // store reachable; the other two must end with neither, and with a token that works from
    // memory.
    void unreachableCredentialStoreKeepsTokenInMemory()
    {
        QFETCH(int, answerAfterMs);
        QFETCH(bool, stalled);
        // Stands in for the credential store: a negative delay refuses, any other delay answers
        // late with a fixed token.
        struct Broken : CredentialStore
        {
            int answerAfterMs = -1;
            QCoro::Task<std::optional<QString>> read(QString) override
            {
                // Thrown inside a coroutine, the exception is carried by the task and reaches
                // whoever awaits it.
                if (answerAfterMs < 0)
                    throw Unavailable();
                QTimer late;
                late.setSingleShot(true);
                // Qt's coarse timers may be off by 5 percent, which on a limit of several seconds
                // could use up much of the 300 ms margin.
                late.setTimerType(Qt::PreciseTimer);
                late.start(answerAfterMs);
                co_await late;
                co_return QString("late-token");
            }
            // Writes and removals report failure, so a token that can be read back later cannot
            // have been stored here.
            QCoro::Task<bool> write(QString, QString) override { co_return false; }
            QCoro::Task<bool> remove(QString) override { co_return false; }
        };
        auto broken = std::make_unique<Broken>();
        // The delay is set before the move, since configure takes over ownership of the object.
        broken->answerAfterMs = answerAfterMs;
        QTemporaryDir dir;
        PreferenceStore::configure(dir.filePath("p.ini"), std::move(broken));
        // Both branches must come before getInstance: the stall has to be scheduled when the read
        // begins, and the warning has to be expected before it is logged. An expected message that
        // never appears fails the test.
        if (stalled)
            QTimer::singleShot(answerAfterMs - 100, Qt::PreciseTimer, [] { QThread::msleep(800); });
        else
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No credential store could be reached"));
        PreferenceStore *prefs = awaitTask(PreferenceStore::getInstance());
        // Start-up has finished, but the slow answer is still due about 300 ms after the limit.
        // Running events for 600 ms lets it arrive, so the checks below show that it changes
        // nothing. A refusal leaves nothing to wait for.
        runEventsFor(answerAfterMs < 0 ? 0 : 600);
        if (stalled) {
            QVERIFY(prefs->credentialStoreReachable());
            QCOMPARE(prefs->getString("token"), QString("late-token"));
            return;
        }
        QVERIFY(!prefs->credentialStoreReachable());
        QVERIFY(!prefs->containsKey("token"));
        // The result is not checked, only awaited. What counts is that the token can be read back
        // in this run and does not fall through to the settings file.
        awaitTask(prefs->setString("token", "mem-token"));
        QCOMPARE(prefs->getString("token"), QString("mem-token"));
        QVERIFY(!fileBytes(dir.filePath("p.ini")).contains("mem-token"));
    }

    // The file holds the user record and the device token: only its owner may read it.
    void fileAndFolderArePrivate()
    {
        // The owner's bits are left out, so masking with this value gives zero exactly when group
        // and others have no access.
        const auto othersMay = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QTemporaryDir dir;
        // Neither folder level exists yet, so the store has to create the path itself, with
        // private permissions.
        const QString folder = dir.filePath("new/data");
        {
            // configure follows TestEnv so that its file replaces the one the environment set up.
            // The scope ends this environment before a second one is built on the same file.
            TestEnv env("http://127.0.0.1:9");
            PreferenceStore::configure(folder + "/preferences.ini", CredentialStore::memory());
            awaitTask(env.preferences()->setString("auth_user", "{}"));
            env.preferences()->waitForSaves();
        }
        QCOMPARE(QFile::permissions(folder + "/preferences.ini") & othersMay, QFile::Permissions());
        QCOMPARE(QFile::permissions(folder) & othersMay, QFile::Permissions());

        // Opens the existing file to others by hand. A new store must narrow the permissions
        // again, not only set them when it creates the file.
        QFile::setPermissions(folder + "/preferences.ini",
                              QFile::permissions(folder + "/preferences.ini") | QFile::ReadOther);
        TestEnv env("http://127.0.0.1:9");
        PreferenceStore::configure(folder + "/preferences.ini", CredentialStore::memory());
        QCOMPARE(env.preferences()->getString("auth_user"), QString("{}"));
        QCOMPARE(QFile::permissions(folder + "/preferences.ini") & othersMay, QFile::Permissions());
    }

    void signOutClearing_data()
    {
        QTest::addColumn<bool>("withDeviceToken");
        QTest::newRow("device token kept") << true;
        QTest::newRow("store emptied") << false;
    }
    // Signing out empties the store except for the device token, which survives with its value
    // when there was one.
    void signOutClearing()
    {
        QFETCH(bool, withDeviceToken);
        TestEnv env("http://127.0.0.1:9");
        PreferenceStore *prefs = env.preferences();
        // These saves are not awaited, so logout starts while they may still be pending and must
        // still win over them.
        for (const char *key :
             {"token", "auth_user", "user_product_variants", "system_params", "primaryColor", "secondaryColor"})
            prefs->setString(key, "v");
        prefs->setBool("is_dark_theme", true);
        prefs->setInt("last_token_time", 5);
        if (withDeviceToken)
            prefs->setString("device_token", "dev-7");
        AuthState *auth = StoreRegistry::instance().authState();
        awaitTask(auth->logout());
        // Signed out is expressed as the status Failed, even though the logout itself went well.
        QCOMPARE(auth->status(), QString(Status::Failed));
        QCOMPARE(prefs->keys(), withDeviceToken ? QStringList{"device_token"} : QStringList{});
        if (withDeviceToken)
            QCOMPARE(prefs->getString("device_token"), QString("dev-7"));
        // Gives the background save time to reach the disk before the file is read.
        runEventsFor();
        QVERIFY(!fileBytes(env.settingsFile()).contains("is_dark_theme"));
    }

    void checkThemeNotifiesPerStoredKey_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("notifications");
        QTest::newRow("nothing stored") << QStringList{} << 0;
        QTest::newRow("primary only") << QStringList{"primaryColor"} << 1;
        QTest::newRow("all three") << QStringList{"primaryColor", "secondaryColor", "is_dark_theme"} << 3;
    }
    // checkTheme emits changed once for each stored key, so three stored keys give three
    // notifications and an empty store gives none.
    void checkThemeNotifiesPerStoredKey()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, notifications);
        TestEnv env("http://127.0.0.1:9");
        PreferenceStore *prefs = env.preferences();
        if (stored.contains("primaryColor"))
            prefs->setString("primaryColor", "#FF0000");
        if (stored.contains("secondaryColor"))
            prefs->setString("secondaryColor", "#00FF00");
        if (stored.contains("is_dark_theme"))
            prefs->setBool("is_dark_theme", true);
        SettingsState settings;
        // The spy is connected before checkTheme runs, or its notifications would be missed.
        QSignalSpy spy(&settings, &SettingsState::changed);
        const auto dark = awaitTask(settings.checkTheme());
        QCOMPARE(spy.count(), notifications);
        // An empty result means that no choice was stored, which differs from a stored false.
        QCOMPARE(dark.has_value(), stored.contains("is_dark_theme"));
        QCOMPARE(settings.primaryColor.has_value(), stored.contains("primaryColor"));
    }

    void switchToDarkThemeStoresAndRereads()
    {
        TestEnv env("http://127.0.0.1:9");
        SettingsState settings;
        QCOMPARE(awaitTask(settings.switchToDarkTheme(true)), true);
        // The field is filled by a later re-read of the store, so it is polled with events running
        // instead of compared at once.
        QTRY_COMPARE(settings.isDarkTheme, std::optional<bool>(true));
        QCOMPARE(env.preferences()->getBool("is_dark_theme"), true);
    }

    // Colours are 0xAARRGGBB with full opacity added: "#FF0000" becomes 0xFFFF0000. In the dark
    // theme the secondary colour equals the primary one in each row.
    void themeColours_data()
    {
        QTest::addColumn<QString>("primary"); // "" = absent
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<quint32>("lightPrimary");
        QTest::addColumn<quint32>("lightSecondary");
        QTest::addColumn<quint32>("darkPrimary");
        QTest::addColumn<quint32>("darkSecondary");
        QTest::newRow("defaults") << ""
                                  << "" << 0xFF6200EEu << 0xFF03DAC6u << 0xFF6200EEu << 0xFF6200EEu;
        QTest::newRow("primary only") << "#FF0000"
                                      << "" << 0xFFFF0000u << 0xFF03DAC6u << 0xFFFF0000u << 0xFFFF0000u;
        QTest::newRow("secondary only, dark ignores it")
            << ""
            << "#00FF00" << 0xFF6200EEu << 0xFF00FF00u << 0xFF6200EEu << 0xFF6200EEu;
        QTest::newRow("lower-case hex") << "#1a73e8"
                                        << "" << 0xFF1A73E8u << 0xFF03DAC6u << 0xFF1A73E8u << 0xFF1A73E8u;
        // A colour name is not accepted as hex, so the default is used as if nothing had been
        // stored.
        QTest::newRow("unreadable keeps default") << "red"
                                                  << "" << 0xFF6200EEu << 0xFF03DAC6u << 0xFF6200EEu << 0xFF6200EEu;
    }
    void themeColours()
    {
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        // The columns cannot hold an absent value, so empty text is turned into one here.
        auto opt = [](const QString &s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); };
        const ThemeColors light = ThemeColors::lightTheme(opt(primary), opt(secondary));
        const ThemeColors dark = ThemeColors::darkTheme(opt(primary));
        QTEST(light.primary, "lightPrimary");
        QTEST(light.secondary, "lightSecondary");
        QTEST(dark.primary, "darkPrimary");
        QTEST(dark.secondary, "darkSecondary");
        QVERIFY(!light.dark && dark.dark);
        // From here on the values are the same for every row: stored colours do not touch them.
        // The dark secondaryVariant stays 0xFF03DAC6 although the dark secondary follows the
        // primary.
        QCOMPARE(light.background, 0xFFEBEBEBu);
        QCOMPARE(dark.background, 0xFF121212u);
        QCOMPARE(dark.onError, 0xFF000000u);
        QCOMPARE(dark.secondaryVariant, 0xFF03DAC6u);
    }

    void configuration_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("errorMentions"); // "" = valid
        QTest::newRow("valid") << "https://api.example.org"
                               << ""
                               << "";
        QTest::newRow("missing base url") << ""
                                          << ""
                                          << "apiBaseUrl";
        QTest::newRow("no scheme") << "api.example.org"
                                   << ""
                                   << "apiBaseUrl";
        QTest::newRow("trailing slash") << "https://api.example.org/"
                                        << ""
                                        << "apiBaseUrl";
        QTest::newRow("unknown platform") << "https://api.example.org"
                                          << "amiga"
                                          << "platform";
        // Plain http is accepted only for the loopback rows below, given as an IPv4 address, a
        // name and a bracketed IPv6 address.
        QTest::newRow("plain http to another host") << "http://api.example.org"
                                                    << ""
                                                    << "https://";
        QTest::newRow("plain http to this machine") << "http://127.0.0.1:8080"
                                                    << ""
                                                    << "";
        QTest::newRow("plain http to localhost") << "http://localhost:8080"
                                                 << ""
                                                 << "";
        QTest::newRow("plain http to IPv6 loopback") << "http://[::1]:8080"
                                                     << ""
                                                     << "";
    }
    // Loads a file together with an environment and checks which source wins, the defaults, and
    // that a refusal names the setting at fault.
    void configuration()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, platform);
        QFETCH(QString, errorMentions);
        QTemporaryDir dir;
        QFile file(dir.filePath("c.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file leaves out the base URL, so the row's environment value is its only source. It
        // does set the meeting domain, which the environment then overrides.
        file.write("systemAccessToken=fromfile\nmeetingDomain=meet.example\n");
        file.close();
        // A default-constructed environment is empty, so variables set on the machine cannot
        // affect the result.
        QProcessEnvironment env;
        // For an empty column the variable is left unset, which tests a missing setting and not an
        // empty one.
        if (!baseUrl.isEmpty())
            env.insert("LMS_API_BASE_URL", baseUrl);
        if (!platform.isEmpty())
            env.insert("LMS_PLATFORM", platform);
        env.insert("LMS_MEETING_DOMAIN", "meet.override");
        QString error;
        const auto config = AppConfig::load(file.fileName(), env, &error);
        QCOMPARE(config.has_value(), errorMentions.isEmpty());
        if (config) {
            QCOMPARE(config->systemAccessToken, QString("fromfile"));
            QCOMPARE(config->meetingDomain, QString("meet.override"));
            // None of these three is set in the file or the environment, so they are defaults: 30
            // s, 60 s and 64 MiB, which is 67108864 bytes.
            QCOMPARE(config->requestTimeoutMs, 30000);
            QCOMPARE(config->requestDeadlineMs, 60000);
            QCOMPARE(config->maxReplyBytes, 64 * 1024 * 1024);
        } else {
            QVERIFY2(error.contains(errorMentions), qPrintable(error));
        }
    }
};

// Runs without a GUI but with an event loop, which the timers and awaited tasks need.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
