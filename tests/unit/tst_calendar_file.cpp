/*
 * Checks the calendar export from both ends. Events are built by hand or taken from content
 * records through ICalendar::liveClassEvents, turned into bytes by ICalendar::write, then parsed
 * again by readCalendarFile, so writer and reader have to agree on the format. Rules a parser
 * would hide, such as line length and line endings, are checked on the raw bytes instead. The
 * sequence test stops before writing: it calls liveClassEvents repeatedly with one Json state,
 * which carries the numbering from one export to the next.
 */
#include "ics_reader.h"
#include "models/icalendar.h"
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Builds the record through ContentModel::fromJson, so the dates pass through the same parsing as
// real records. Leaving out data gives a null member, meaning a class without a joining address.
ContentModel liveClass(const char *id, const char *from, const char *to, const Json &data = nullptr)
{
    return ContentModel::fromJson({{"id", id},
                                   {"type", "LiveClass"},
                                   {"title", std::string("Class ") + id},
                                   {"availableFrom", from},
                                   {"availableTo", to},
                                   {"data", data}});
}
} // namespace

// The calendar file: what an independent reader makes of it, its line form, and the sequence an
// event gets across exports.
class TestCalendarFile : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Returns nothing both when the file can't be written and when the reader gives up, but error
    // is handed only to the reader. After a failed write the message printed by the caller is
    // therefore empty.
    std::optional<Json> readBack(const QByteArray &bytes, QString *error)
    {
        // The one path is reused by every call. Opening with WriteOnly truncates, so nothing of a
        // longer earlier calendar stays behind a shorter one.
        const QString path = dir.filePath("read.ics");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return std::nullopt;
        // Closing flushes the buffered bytes. The reader opens the file by its path and could
        // otherwise see it empty or cut short.
        file.close();
        return readCalendarFile(path, error);
    }

private slots:
    // Titles come back as written: escaped characters, line breaks, long non-ASCII text folded
    // between characters, never inside one.
    void textRoundTrip_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "Algebra live";
        QTest::newRow("escaped characters") << R"(Maths, part 1; room \ 2)";
        QTest::newRow("line breaks") << "First line\nsecond line\r\nthird";
        // Two-octet and three-octet characters make 100 * 2 + 100 * 3 = 500 octets, so the text
        // needs several folds, and counting characters instead of octets would give lines that are
        // too long.
        QTest::newRow("200 non-ASCII characters") << QString(100, QChar(0x00E9)) + QString(100, QChar(0x4E2D));
        // "SUMMARY:" and 60 letters take 68 octets. One four-octet emoji still fits, ending at 72,
        // but a second would reach 76, so the fold has to come before it and leave the line short
        // of 75.
        QTest::newRow("emoji across the fold") << QString("x").repeated(60) + QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀");
        // Characters that need escaping stand at both ends of a text long enough to fold, so
        // escaping and folding have to work together.
        QTest::newRow("everything") << QString::fromUtf8(",;\\\n") + QString(200, QChar(0x0416)) + ",;\\";
    }
    void textRoundTrip()
    {
        QFETCH(QString, title);
        const QDateTime start(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC);
        const QByteArray bytes =
            ICalendar::write({{"31@api.example.test", start, start.addSecs(3600), title, {}, 0}}, start.addDays(-1));

        // Every line ends in CRLF, holds at most 75 octets and is whole UTF-8 on its own.
        QVERIFY(bytes.endsWith("\r\n"));
        // Splitting at the line feed leaves the carriage return on each piece, where the loop
        // checks it. The final CRLF yields one empty piece at the end, which is dropped first
        // because it would fail that check.
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast();
        for (const QByteArray &line : lines) {
            QVERIFY2(line.endsWith('\r'), line.constData());
            // The carriage return is still part of the piece, so one octet is taken off: the limit
            // of 75 doesn't count the line break.
            QVERIFY2(line.size() - 1 <= 75, line.constData());
            // A character cut by a fold decodes to the replacement character, and encoding that
            // again gives different bytes. None of the titles contains the replacement character,
            // so finding one means a bad fold.
            QVERIFY2(QString::fromUtf8(line).toUtf8() == line
                         && !QString::fromUtf8(line).contains(QChar::ReplacementCharacter),
                     line.constData());
        }
        QString error;
        const std::optional<Json> calendar = readBack(bytes, &error);
        QVERIFY2(calendar, qPrintable(error));
        QCOMPARE(calendar->at("events").size(), 1u);
        // Calendar text has a single escape for a line break, so the CRLF in the title comes back
        // as a plain line feed. The other titles pass through this unchanged.
        QString expected = title;
        expected.replace("\r\n", "\n");
        QCOMPARE(QString::fromStdString(calendar->at("events")[0].at("summary").get<std::string>()), expected);
    }

    // The calendar's own properties, and an event's times in UTC whatever zone they came in.
    void calendarAndTimes()
    {
        // Berlin is one hour ahead of UTC on this date, so 11:00 becomes 10:00 UTC, and 5400
        // seconds later is 11:30.
        const QDateTime start = QDateTime(QDate(2024, 3, 5), QTime(11, 0), QTimeZone("Europe/Berlin"));
        const QByteArray bytes = ICalendar::write({{"31@api.example.test", start, start.addSecs(5400), "A", {}, 3}},
                                                  QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC));
        QString error;
        const std::optional<Json> calendar = readBack(bytes, &error);
        QVERIFY2(calendar, qPrintable(error));
        QCOMPARE(calendar->at("version").get<std::string>(), "2.0");
        QCOMPARE(calendar->at("method").get<std::string>(), "PUBLISH");
        QCOMPARE(calendar->at("calscale").get<std::string>(), "GREGORIAN");
        QVERIFY(!calendar->at("prodid").get<std::string>().empty());
        const Json &event = calendar->at("events")[0];
        QCOMPARE(event.at("uid").get<std::string>(), "31@api.example.test");
        QCOMPARE(event.at("sequence").get<int>(), 3);
        QCOMPARE(event.at("start").at("iso").get<std::string>(), "2024-03-05T10:00:00+00:00");
        QCOMPARE(event.at("end").at("iso").get<std::string>(), "2024-03-05T11:30:00+00:00");
        for (const char *time : {"start", "end", "stamp"})
            QVERIFY2(event.at(time).at("utc").get<bool>(), time);
        // The event was given an empty address, which has to read back as no address rather than
        // as an empty string.
        QVERIFY(event.at("url").is_null());
        // The reader reports normalised times, so the written form is checked here. The line
        // breaks on both sides make it match a whole line, with no zone parameter.
        QVERIFY(bytes.contains("\r\nDTSTART:20240305T100000Z\r\n"));
    }

    // The joining page goes in only over https, and without its query (meeting passwords,
    // tokens) or fragment.
    void joiningAddress_data()
    {
        QTest::addColumn<QString>("joiningUrl");
        QTest::addColumn<QString>("written");
        QTest::newRow("https") << "https://meet.example.test/j/31"
                               << "https://meet.example.test/j/31";
        QTest::newRow("https with secrets") << "https://meet.example.test/j/31?pwd=s3cret&tk=tok#frag"
                                            << "https://meet.example.test/j/31";
        // Even loopback gets no exception from the https rule.
        QTest::newRow("loopback http") << "http://127.0.0.1:8080/j/31"
                                       << "";
        QTest::newRow("plain http") << "http://meet.example.test/j/31"
                                    << "";
        QTest::newRow("user-info") << "https://u:p@meet.example.test/j/31"
                                   << "";
        QTest::newRow("meeting scheme") << "zoommtg://zoom.us/join?confno=31&pwd=x"
                                        << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        // Written as it stands, this address would end its line and start a property of its own.
        // The whole address is dropped, not just the part after the break.
        QTest::newRow("line break inside") << "https://meet.example.test/j/31\r\nX-EVIL:1"
                                           << "";
    }
    void joiningAddress()
    {
        QFETCH(QString, joiningUrl);
        QFETCH(QString, written);
        Json state;
        const QList<CalendarEvent> events =
            ICalendar::liveClassEvents({liveClass("31", "2024-03-05T10:00:00", "2024-03-05T11:00:00",
                                                  {{"joining_Url", joiningUrl.toStdString()}})},
                                       "api.example.test", state);
        // An unusable address costs the event only its address: the class is still exported.
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].url, written);
        const QByteArray bytes = ICalendar::write(events, QDateTime::currentDateTimeUtc());
        // Looks through the whole file, not only the address, so a secret copied into another
        // property would fail as well.
        QVERIFY(!bytes.contains("s3cret") && !bytes.contains("tok") && !bytes.contains("X-EVIL"));
        QString error;
        const std::optional<Json> calendar = readBack(bytes, &error);
        QVERIFY2(calendar, qPrintable(error));
        const Json &url = calendar->at("events")[0].at("url");
        // A missing address reads back as null and is mapped to an empty string to match the
        // table.
        QCOMPARE(url.is_null() ? QString() : QString::fromStdString(url.get<std::string>()), written);
    }

    // Across exports: the same UID per class, the sequence kept while the times stay and raised
    // when they move; only live classes with a whole time window become events.
    void sequences()
    {
        Json state;
        // Keyed by UID, so the order of events doesn't matter. The host is passed with capitals
        // while the expected UIDs are in lower case: a change of case in the host must not create
        // new events.
        const auto exported = [&](const QList<ContentModel> &contents) {
            QHash<QString, qint64> sequences;
            for (const CalendarEvent &event : ICalendar::liveClassEvents(contents, "API.example.test", state))
                sequences.insert(event.uid, event.sequence);
            return sequences;
        };
        // The video has a full time window but the wrong type, and the next record has the right
        // type but no window. Each is left out for one reason alone.
        const ContentModel video = ContentModel::fromJson({{"id", "9"},
                                                           {"type", "RecordedVideos"},
                                                           {"availableFrom", "2024-03-05T10:00:00"},
                                                           {"availableTo", "2024-03-05T11:00:00"}});
        const ContentModel untimed = ContentModel::fromJson({{"id", "8"}, {"type", "LiveClass"}});
        const ContentModel a = liveClass("1", "2024-03-05T10:00:00", "2024-03-05T11:00:00");
        const ContentModel b = liveClass("2", "2024-03-06T10:00:00", "2024-03-06T11:00:00");
        using Seq = QHash<QString, qint64>;
        QCOMPARE(exported({a, b, video, untimed}), (Seq{{"1@api.example.test", 0}, {"2@api.example.test", 0}}));
        QCOMPARE(exported({a, b}), (Seq{{"1@api.example.test", 0}, {"2@api.example.test", 0}}));
        const ContentModel bLater = liveClass("2", "2024-03-06T12:00:00", "2024-03-06T13:00:00");
        // Only the second class moved, by two hours, so its number goes from 0 to 1 while the
        // first stays at 0. Repeating the export must not raise it again.
        QCOMPARE(exported({a, bLater}), (Seq{{"1@api.example.test", 0}, {"2@api.example.test", 1}}));
        QCOMPARE(exported({a, bLater}), (Seq{{"1@api.example.test", 0}, {"2@api.example.test", 1}}));
        const ContentModel bLonger = liveClass("2", "2024-03-06T12:00:00", "2024-03-06T14:00:00");
        // The start stays at 12:00 and only the end moves, from 13:00 to 14:00. That counts as a
        // change too and gives 2.
        QCOMPARE(exported({bLonger}), (Seq{{"2@api.example.test", 2}}));
        // A class missing from one export keeps what was written for it.
        QCOMPARE(exported({a, bLonger}), (Seq{{"1@api.example.test", 0}, {"2@api.example.test", 2}}));
        // A stored state that is not what this code wrote starts again.
        state = Json::array();
        // The state is now an array, and the export still has to give sequence 0 instead of
        // throwing.
        QCOMPARE(exported({a}), (Seq{{"1@api.example.test", 0}}));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCalendarFile)
#include "tst_calendar_file.moc"
