#include "core/common/ist_time.h"
#include "support/manual_clock.h"
#include "support/test_main.h"
#include "support/utc_time.h"

#include <QTest>

class IstTimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { TestMain::setProcessTimeZone(TestMain::timeZone); }

    // Day bounds do not depend on the machine's zone; rolled-over dates follow the calendar.
    void dayBounds_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        for (const QByteArray &tz : {QByteArray("UTC"), QByteArray("America/New_York"), QByteArray("Asia/Kolkata")}) {
            QTest::addRow("%s 2024-04-01", tz.constData()) << tz << 2024 << 4 << 1
                << utc("2024-03-31T18:30:00.000") << utc("2024-04-01T18:29:59.999");
            QTest::addRow("%s month 13 rolls into next year", tz.constData()) << tz << 2024 << 13 << 1
                << utc("2024-12-31T18:30:00.000") << utc("2025-01-01T18:29:59.999");
            QTest::addRow("%s day 0 is the last of the month before", tz.constData()) << tz << 2024 << 3 << 0
                << utc("2024-02-28T18:30:00.000") << utc("2024-02-29T18:29:59.999");
            QTest::addRow("%s day 32 of January", tz.constData()) << tz << 2023 << 1 << 32
                << utc("2023-01-31T18:30:00.000") << utc("2023-02-01T18:29:59.999");
            // The New York zone changes to summer time on this day; IST does not.
            QTest::addRow("%s US DST day", tz.constData()) << tz << 2024 << 3 << 10
                << utc("2024-03-09T18:30:00.000") << utc("2024-03-10T18:29:59.999");
        }
    }

    void dayBounds()
    {
        QFETCH(QByteArray, tz);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        TestMain::setProcessTimeZone(tz);
        const QDateTime s = startOfIstDayForDate(year, month, day);
        const QDateTime e = endOfIstDayForDate(year, month, day);
        QCOMPARE(s.toMSecsSinceEpoch(), start.toMSecsSinceEpoch());
        QCOMPARE(e.toMSecsSinceEpoch(), end.toMSecsSinceEpoch());
        QCOMPARE(s.timeSpec(), Qt::UTC);
        QCOMPARE(s.msecsTo(e), qint64(86'400'000 - 1));
    }

    void toIstReadsIndianWallClock()
    {
        TestMain::setProcessTimeZone("America/New_York");
        const QDateTime ist = toIst(utc("2024-01-31T20:00:00.000"));
        QCOMPARE(ist.timeSpec(), Qt::UTC);
        QCOMPARE(ist.date(), QDate(2024, 2, 1));
        QCOMPARE(ist.time(), QTime(1, 30));
        // A local value converts through its instant.
        const QDateTime local = utc("2024-01-31T20:00:00.000").toLocalTime();
        QCOMPARE(toIst(local), ist);

        ManualClock clock(utc("2024-06-30T18:29:59.999"));
        QCOMPARE(nowIst(clock).date(), QDate(2024, 6, 30));
        QCOMPARE(nowIst(clock).time(), QTime(23, 59, 59, 999));
        clock.advance(1);
        QCOMPARE(nowIst(clock).date(), QDate(2024, 7, 1));
    }

    // The same picked dates give the same instants in any zone; from after to is not swapped;
    // a UTC-flagged value is read by its UTC fields, a local one by its local fields.
    void queryBounds_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("New York") << QByteArray("America/New_York");
    }

    void queryBounds()
    {
        QFETCH(QByteArray, tz);
        TestMain::setProcessTimeZone(tz);
        const QDateTime pickedFrom(QDate(2024, 4, 1), QTime(0, 0), Qt::LocalTime);
        const QDateTime pickedTo(QDate(2024, 4, 30), QTime(0, 0), Qt::LocalTime);
        const auto [from, to] = istQueryBounds(pickedFrom, pickedTo);
        QCOMPARE(from, utc("2024-03-31T18:30:00.000"));
        QCOMPARE(to, utc("2024-04-30T18:29:59.999"));

        const auto [laterFrom, earlierTo] = istQueryBounds(pickedTo, pickedFrom);
        QCOMPARE(laterFrom, utc("2024-04-29T18:30:00.000"));
        QCOMPARE(earlierTo, utc("2024-04-01T18:29:59.999"));

        // An IST wall-clock value late on 30 April reads as 30 April.
        const auto [istFrom, istTo] = istQueryBounds(toIst(utc("2024-04-30T18:00:00.000")), toIst(utc("2024-04-30T18:00:00.000")));
        QCOMPARE(istFrom, utc("2024-04-29T18:30:00.000"));
        QCOMPARE(istTo, utc("2024-04-30T18:29:59.999"));
    }
};

TESSALY_GUILESS_TEST(IstTimeTest)
#include "test_ist_time.moc"
