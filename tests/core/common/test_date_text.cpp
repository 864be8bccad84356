#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "support/test_main.h"
#include "support/utc_time.h"

#include <QLocale>
#include <QTest>

#include <ctime>

class DateTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A machine far from India in a language with its own digits must change nothing.
        qputenv("TZ", "America/Los_Angeles");
        tzset();
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    }


    void dates_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("padded");
        QTest::addColumn<QString>("iso");
        QTest::newRow("single digits") << QDate(2025, 3, 5) << "5/3/2025" << "05/03/2025" << "2025-03-05";
        QTest::newRow("double digits") << QDate(2024, 12, 31) << "31/12/2024" << "31/12/2024" << "2024-12-31";
        QTest::newRow("leap day") << QDate(2024, 2, 29) << "29/2/2024" << "29/02/2024" << "2024-02-29";
        QTest::newRow("first four-digit year") << QDate(1000, 1, 9) << "9/1/1000" << "09/01/1000" << "1000-01-09";
        QTest::newRow("three-digit year") << QDate(999, 10, 20) << "20/10/0999" << "20/10/0999" << "0999-10-20";
        QTest::newRow("invalid") << QDate() << "" << "" << "";
    }

    void dates()
    {
        QFETCH(QDate, day);
        QFETCH(QString, shortText);
        QFETCH(QString, padded);
        QFETCH(QString, iso);
        QCOMPARE(shortDateText(day), shortText);
        QCOMPARE(paddedDateText(day), padded);
        QCOMPARE(isoDateText(day), iso);
    }

    // Times are India's, on a 12-hour clock, whatever the machine's zone.
    void times_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning") << utc("2024-05-10T03:35:00.000") << "09:05 AM";
        QTest::newRow("midnight in India") << utc("2024-05-09T18:30:00.000") << "12:00 AM";
        QTest::newRow("noon in India") << utc("2024-05-10T06:30:00.000") << "12:00 PM";
        QTest::newRow("afternoon") << utc("2024-05-10T07:35:59.999") << "01:05 PM";
        QTest::newRow("last minute of the day") << utc("2024-05-10T18:29:00.000") << "11:59 PM";
        QTest::newRow("local instant") << utc("2024-05-10T03:35:00.000").toLocalTime() << "09:05 AM";
        QTest::newRow("invalid") << QDateTime() << "";
    }

    void times()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QString, text);
        QCOMPARE(istTimeText(instant), text);
    }

    // Date and time come from one reading in India, 24-hour, whatever the machine's zone: the
    // evening in UTC is already the next day (and the next financial year) there.
    void dateTimes_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("text");
        for (const char *zone : {"UTC", "America/Los_Angeles"}) {
            const QByteArray name(zone);
            QTest::addRow("evening, %s", zone) << name << utc("2025-03-05T13:30:00.000") << "05/03/2025 19:00";
            QTest::addRow("after midnight in India, %s", zone)
                << name << utc("2025-03-05T18:45:00.000") << "06/03/2025 00:15";
            QTest::addRow("new financial year, %s", zone) << name << utc("2025-03-31T18:30:00.000") << "01/04/2025 00:00";
        }
        QTest::newRow("invalid") << QByteArray("UTC") << QDateTime() << "";
    }

    void dateTimes()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, instant);
        QFETCH(QString, text);
        TestMain::setProcessTimeZone(zone);
        const QString shown = istDateTimeText(instant);
        TestMain::setProcessTimeZone("America/Los_Angeles");
        QCOMPARE(shown, text);
    }

    // The business day of an instant is India's day, which differs from UTC's after 18:30 UTC.
    void businessDays_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QDate>("day");
        QTest::newRow("just before midnight in India") << utc("2024-05-09T18:29:59.999") << QDate(2024, 5, 9);
        QTest::newRow("midnight in India") << utc("2024-05-09T18:30:00.000") << QDate(2024, 5, 10);
        QTest::newRow("year's end") << utc("2024-12-31T20:00:00.000") << QDate(2025, 1, 1);
    }

    void businessDays()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QDate, day);
        QCOMPARE(istDate(instant), day);
        QCOMPARE(istDate(startOfIstDay(day)), day);
        QCOMPARE(istDate(startOfIstDay(day).addMSecs(-1)), day.addDays(-1));
        QCOMPARE(startOfIstDay(day), startOfIstDayForDate(day.year(), day.month(), day.day()));
    }
};

TESSALY_GUILESS_TEST(DateTextTest)
#include "test_date_text.moc"
