#include "core/common/debouncer.h"
#include "support/manual_clock.h"
#include "support/test_main.h"

#include <QTest>

class DebouncerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // A search fires once after the last keystroke, never per keystroke and never after a
    // cancel. Events are "restart@ms" or "cancel@ms" on a clock that starts at 0; the delay
    // is 350 ms; fires lists the times at which fired() was emitted.
    void firesAfterTheLastRestart_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QList<qint64>>("fires");
        QTest::newRow("one restart") << QStringList{"restart@0"} << QList<qint64>{350};
        QTest::newRow("typing restarts the wait") << QStringList{"restart@0", "restart@100", "restart@349"}
                                                  << QList<qint64>{699};
        QTest::newRow("pause between bursts fires each") << QStringList{"restart@0", "restart@400"}
                                                         << QList<qint64>{350, 750};
        QTest::newRow("restart at the due time comes too late") << QStringList{"restart@0", "restart@350"}
                                                                << QList<qint64>{350, 700};
        QTest::newRow("cancel drops the wait") << QStringList{"restart@0", "cancel@200"} << QList<qint64>{};
        QTest::newRow("restart after cancel") << QStringList{"restart@0", "cancel@200", "restart@300"}
                                              << QList<qint64>{650};
        QTest::newRow("cancel with nothing pending") << QStringList{"cancel@0"} << QList<qint64>{};
    }

    void firesAfterTheLastRestart()
    {
        QFETCH(QStringList, events);
        QFETCH(QList<qint64>, fires);
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        ManualClock clock(start);
        Debouncer debouncer(clock, 350);
        QList<qint64> fired;
        connect(&debouncer, &Debouncer::fired, this, [&] { fired.append(start.msecsTo(clock.now())); });

        for (const QString &event : events) {
            const qint64 at = event.section(QLatin1Char('@'), 1).toLongLong();
            clock.advance(at - start.msecsTo(clock.now()));
            if (event.startsWith(QLatin1String("restart")))
                debouncer.restart();
            else
                debouncer.cancel();
        }
        clock.advance(5000);
        QCOMPARE(fired, fires);
        QVERIFY(!debouncer.isPending());
    }

    void reportsPending()
    {
        ManualClock clock;
        Debouncer debouncer(clock, 350);
        QVERIFY(!debouncer.isPending());
        debouncer.restart();
        QVERIFY(debouncer.isPending());
        clock.advance(350);
        QVERIFY(!debouncer.isPending());
    }
};

TESSALY_GUILESS_TEST(DebouncerTest)
#include "test_debouncer.moc"
