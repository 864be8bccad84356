#include "ist_pickers_test.h"

#include "platform/ui/ist_date_picker.h"
#include "platform/ui/ist_date_range_picker.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

#include <ctime>

void IstPickersTest::datePickerKeepsToItsBounds()
{
    IstDatePicker picker(QDate(2020, 1, 1), QDate(2025, 3, 5), QDate(2025, 4, 1));
    QCOMPARE(picker.calendar()->selectedDate(), QDate(2025, 3, 5));
    // A day past either bound lands on the bound.
    picker.calendar()->setSelectedDate(QDate(2025, 3, 6));
    QCOMPARE(picker.calendar()->selectedDate(), QDate(2025, 3, 5));
    picker.calendar()->setSelectedDate(QDate(2019, 12, 31));
    QCOMPARE(picker.calendar()->selectedDate(), QDate(2020, 1, 1));
    picker.calendar()->setSelectedDate(QDate(2020, 1, 1));
    QCOMPARE(picker.calendar()->selectedDate(), QDate(2020, 1, 1));
}

void IstPickersTest::datePickerAnswersTheShownDayOrNothing_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("answer");
    QTest::newRow("OK, far behind India") << QByteArray("Pacific/Honolulu") << "datePickerOk" << QDate(2025, 3, 2);
    QTest::newRow("OK, ahead of India") << QByteArray("Pacific/Kiritimati") << "datePickerOk" << QDate(2025, 3, 2);
    QTest::newRow("Cancel") << QByteArray("UTC") << "datePickerCancel" << QDate();
}

void IstPickersTest::datePickerAnswersTheShownDayOrNothing()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, button);
    QFETCH(QDate, answer);
    qputenv("TZ", zone);
    tzset();
    ManualClock clock;
    MainWindow window(clock);
    window.show();
    auto outcome = startTask(showIstDatePicker(window.navigator(), QDate(2020, 1, 1), QDate(2025, 3, 5), QDate(2025, 3, 2)));
    QTRY_VERIFY(qobject_cast<IstDatePicker *>(window.navigator()->topContent()));
    window.navigator()->topContent()->findChild<QPushButton *>(button)->click();
    QTRY_VERIFY(outcome->finished);
    qputenv("TZ", "America/Los_Angeles");
    tzset();
    QCOMPARE(outcome->value->value_or(QDate()), answer);
}

void IstPickersTest::rangePickerClampsItsInitialRange()
{
    IstDateRangePicker picker(QDate(2020, 1, 1), QDate(2025, 3, 5), {QDate(2019, 5, 1), QDate(2025, 6, 1)});
    QCOMPARE(picker.start(), QDate(2020, 1, 1));
    QCOMPARE(picker.end(), QDate(2025, 3, 5));
    // One day is a range too, both ends included.
    Q_EMIT picker.calendar()->clicked(QDate(2025, 3, 4));
    Q_EMIT picker.calendar()->clicked(QDate(2025, 3, 4));
    QCOMPARE(picker.start(), QDate(2025, 3, 4));
    QCOMPARE(picker.end(), QDate(2025, 3, 4));
    QVERIFY(picker.findChild<QPushButton *>(QStringLiteral("dateRangeSave"))->isEnabled());
}

TESSALY_TEST(IstPickersTest)
