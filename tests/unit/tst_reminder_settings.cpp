#include "platform/preference_store.h"
#include "platform/reminder_settings.h"
#include "test_support.h"
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The reminder offsets and the tray choice as stored in the user's desktop settings file.
class TestReminderSettings : public QObject
{
    Q_OBJECT

private slots:
    // What a file holds (written by hand, by an older version, or nothing) and what is read.
    void readsStoredValues_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no file at all
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<bool>("keepInTray");
        QTest::newRow("no file: defaults") << QByteArray() << QList<int>{10} << false;
        QTest::newRow("other keys only: defaults") << QByteArray("[General]\nother=1\n") << QList<int>{10} << false;
        QTest::newRow("one") << QByteArray("[General]\nreminderOffsets=30\nkeepInTray=true\n") << QList<int>{30}
                             << true;
        QTest::newRow("several, sorted") << QByteArray("[General]\nreminderOffsets=\"60,5,15\"\n")
                                         << QList<int>{5, 15, 60} << false;
        QTest::newRow("unquoted list") << QByteArray("[General]\nreminderOffsets=10, 5\n") << QList<int>{5, 10}
                                       << false;
        QTest::newRow("none") << QByteArray("[General]\nreminderOffsets=\nkeepInTray=false\n") << QList<int>{} << false;
        QTest::newRow("unknown minutes and repeats dropped")
            << QByteArray("[General]\nreminderOffsets=\"7,30,30,-5,abc\"\n") << QList<int>{30} << false;
        QTest::newRow("nothing usable: default, not silence")
            << QByteArray("[General]\nreminderOffsets=\"soon,120\"\nkeepInTray=maybe\n") << QList<int>{10} << false;
        QTest::newRow("tray as a number") << QByteArray("[General]\nkeepInTray=1\n") << QList<int>{10} << true;
    }
    void readsStoredValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<int>, offsets);
        QFETCH(bool, keepInTray);
        QTemporaryDir dir;
        const QString path = dir.filePath("desktop_settings.ini");
        if (!file.isNull()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        ReminderSettings settings(path);
        QCOMPARE(settings.offsets(), offsets);
        QCOMPARE(settings.keepInTray(), keepInTray);
    }

    // A change is kept as given (valid, sorted, once each), announced once, written at once for
    // the next start, private to the user, and untouched by the sign-out's clearing of the
    // preferences beside it.
    void changesAreStoredAndOutliveSignOut()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("desktop_settings.ini");
        {
            ReminderSettings settings(path);
            QSignalSpy changed(&settings, &ReminderSettings::changed);
            settings.setOffsets({60, 5, 5, 7});
            QCOMPARE(settings.offsets(), (QList<int>{5, 60}));
            settings.setOffsets({5, 60});
            settings.setKeepInTray(true);
            settings.setKeepInTray(true);
            QCOMPARE(changed.size(), 2);
            const auto others =
                QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
            QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        }
        PreferenceStore::configure(dir.filePath("preferences.ini"), CredentialStore::memory());
        PreferenceStore *preferences = awaitTask(PreferenceStore::getInstance());
        awaitTask(preferences->setString("auth_user", "{}"));
        QVERIFY(awaitTask(preferences->clear()));
        preferences->waitForSaves();

        ReminderSettings reread(path);
        QCOMPARE(reread.offsets(), (QList<int>{5, 60}));
        QVERIFY(reread.keepInTray());

        // None is a choice of its own, not a return to the default.
        reread.setOffsets({});
        QCOMPARE(ReminderSettings(path).offsets(), QList<int>{});
    }
};

QTEST_GUILESS_MAIN(TestReminderSettings)
#include "tst_reminder_settings.moc"
