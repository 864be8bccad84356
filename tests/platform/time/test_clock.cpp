#include "platform/time/clock_timer.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QTest>

class ClockTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A periodic timer fires once per period advanced, with now() at each due time.
    void periodicTimerFiresEachPeriod()
    {
        ManualClock clock;
        const QDateTime start = clock.now();
        QObject owner;
        ClockTimer *timer = clock.createTimer(&owner);
        QList<qint64> firedAt;
        connect(timer, &ClockTimer::timeout, &owner, [&] { firedAt.append(start.msecsTo(clock.now())); });
        timer->start(4000);
        clock.advance(3999);
        QVERIFY(firedAt.isEmpty());
        clock.advance(8001);
        QCOMPARE(firedAt, (QList<qint64>{4000, 8000, 12000}));
        QCOMPARE(start.msecsTo(clock.now()), 12000);
    }

    // A single-shot timer fires once and stops; restarting moves its due time.
    void singleShotRestartsFromNow()
    {
        ManualClock clock;
        QObject owner;
        ClockTimer *timer = clock.createTimer(&owner);
        timer->setSingleShot(true);
        QSignalSpy spy(timer, &ClockTimer::timeout);
        timer->start(500);
        clock.advance(300);
        timer->start(500); // a debounce restarts the wait
        clock.advance(300);
        QCOMPARE(spy.count(), 0);
        clock.advance(200);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!timer->isActive());
        clock.advance(5000);
        QCOMPARE(spy.count(), 1);
    }

    void stoppedTimerDoesNotFire()
    {
        ManualClock clock;
        QObject owner;
        ClockTimer *timer = clock.createTimer(&owner);
        QSignalSpy spy(timer, &ClockTimer::timeout);
        timer->start(100);
        timer->stop();
        clock.advance(1000);
        QCOMPARE(spy.count(), 0);
        QVERIFY(clock.activeIntervals().isEmpty());
    }

    // A coroutine sleeping on the clock resumes only when the clock reaches its time.
    void sleepResumesOnAdvance()
    {
        ManualClock clock;
        auto outcome = startTask(clock.sleep(8000));
        clock.advance(7999);
        QVERIFY(!outcome->finished);
        clock.advance(1);
        QTRY_VERIFY(outcome->finished);
        QVERIFY(!outcome->failed());
    }

    void systemClockIsUtc()
    {
        QCOMPARE(Clock::system().now().timeSpec(), Qt::UTC);
    }
};

TESSALY_GUILESS_TEST(ClockTest)
#include "test_clock.moc"
