#include "support/manual_clock.h"

#include "support/manual_clock_timer.h"

#include <QCoreApplication>

ManualClock::ManualClock(QDateTime start)
    : m_now(std::move(start))
{
}

ClockTimer *ManualClock::createTimer(QObject *parent)
{
    auto *timer = new ManualClockTimer(this, parent);
    m_timers.append(timer);
    return timer;
}

void ManualClock::advance(qint64 ms)
{
    const qint64 end = nowMs() + ms;
    for (;;) {
        ManualClockTimer *next = nullptr;
        for (const auto &timer : std::as_const(m_timers)) {
            if (timer && timer->isActive() && timer->dueAtMs() <= end
                && (!next || timer->dueAtMs() < next->dueAtMs()))
                next = timer;
        }
        if (!next)
            break;
        m_now = QDateTime::fromMSecsSinceEpoch(next->dueAtMs(), Qt::UTC);
        next->fire();
        // Let coroutines resumed by the timeout run before the next timer falls due.
        QCoreApplication::processEvents();
    }
    m_now = QDateTime::fromMSecsSinceEpoch(end, Qt::UTC);
    m_timers.removeAll(nullptr);
}

QList<int> ManualClock::activeIntervals() const
{
    QList<int> intervals;
    for (const auto &timer : m_timers) {
        if (timer && timer->isActive())
            intervals.append(timer->interval());
    }
    return intervals;
}
