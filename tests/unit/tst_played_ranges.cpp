#include "models/played_ranges.h"
#include <QtTest>

// The played ranges kept from a player's position reports: extension by one scaled second,
// jumps, the jump back to the range start, speed scaling, and the end written on finish.
class TestPlayedRanges : public QObject
{
    Q_OBJECT

private slots:
    void ranges_data()
    {
        QTest::addColumn<QList<qint64>>("positionsMs");
        QTest::addColumn<double>("speed");
        QTest::addColumn<qint64>("finishedAtSeconds"); // 0: no finish
        QTest::addColumn<QString>("ranges");
        QTest::newRow("fresh start") << QList<qint64>{1000, 2000, 3000, 4000} << 1.0 << qint64(0) << "[[0,4]]";
        QTest::newRow("a jump opens a range")
            << QList<qint64>{1000, 2000, 3000, 4000, 60000, 61000} << 1.0 << qint64(0) << "[[0,4],[60,61]]";
        QTest::newRow("back to the range start adds none")
            << QList<qint64>{1000, 2000, 3000, 4000, 60000, 61000, 60000, 61000} << 1.0 << qint64(0)
            << "[[0,4],[60,61]]";
        QTest::newRow("reports within a second")
            << QList<qint64>{1000, 1400, 1900, 2100} << 1.0 << qint64(0) << "[[0,2]]";
        QTest::newRow("zero is never a report") << QList<qint64>{0, 0, 1000} << 1.0 << qint64(0) << "[[0,1]]";
        QTest::newRow("first report mid-video") << QList<qint64>{30000, 31000} << 1.0 << qint64(0) << "[[0,31]]";
        // At speed 2 each position second is half a scaled second: 1 s is scaled 0 (no report),
        // 3 s is scaled 1 again (no change), and the ranges are written in position seconds.
        QTest::newRow("speed 2") << QList<qint64>{1000, 2000, 3000, 4000} << 2.0 << qint64(0) << "[[0,4]]";
        QTest::newRow("speed 2, a seek") << QList<qint64>{2000, 4000, 20000, 22000} << 2.0 << qint64(0)
                                         << "[[0,4],[20,22]]";
        QTest::newRow("finished writes the duration")
            << QList<qint64>{1000,  2000,   3000,   4000,   5000,   6000,   7000,   8000,   9000,   10000,  11000,
                             12000, 290000, 291000, 292000, 293000, 294000, 295000, 296000, 297000, 298000, 299000}
            << 1.0 << qint64(300) << "[[0,12],[290,300]]";
        QTest::newRow("finished before any range") << QList<qint64>{} << 1.0 << qint64(300) << "[]";
    }
    void ranges()
    {
        QFETCH(QList<qint64>, positionsMs);
        QFETCH(double, speed);
        QFETCH(qint64, finishedAtSeconds);
        PlayedRanges played;
        for (const qint64 ms : positionsMs)
            played.report(ms * 1000, qint64(std::llround(double(ms) * 1000 / speed)));
        if (finishedAtSeconds)
            played.endAt(finishedAtSeconds);
        QTEST(QString::fromStdString(played.toJson().dump()), "ranges");
    }
};

QTEST_GUILESS_MAIN(TestPlayedRanges)
#include "tst_played_ranges.moc"
