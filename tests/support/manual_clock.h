#pragma once

#include "platform/time/clock.h"

#include <QList>
#include <QPointer>

class ManualClockTimer;

// A clock that moves only when the test says so. advance() fires every timer that falls due,
// in order of due time, with now() set to each due time as it fires.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));

    QDateTime now() const override { return m_now; }
    ClockTimer *createTimer(QObject *parent) override;

    void setNow(const QDateTime &now) { m_now = now; }
    void advance(qint64 ms);

    // Intervals of the timers that are running, in creation order.
    QList<int> activeIntervals() const;
    // How many times its timers have been started, so a test can wait for code to arm one.
    int starts() const { return m_starts; }

private:
    friend class ManualClockTimer;
    qint64 nowMs() const { return m_now.toMSecsSinceEpoch(); }

    QDateTime m_now;
    QList<QPointer<ManualClockTimer>> m_timers;
    int m_starts = 0;
};
