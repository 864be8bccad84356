#include "support/manual_clock_timer.h"

#include "support/manual_clock.h"

ManualClockTimer::ManualClockTimer(ManualClock *clock, QObject *parent)
    : ClockTimer(parent)
    , m_clock(clock)
{
}

void ManualClockTimer::start(int intervalMs)
{
    m_interval = intervalMs;
    m_active = true;
    m_dueAtMs = m_clock->nowMs() + intervalMs;
    ++m_clock->m_starts;
}

void ManualClockTimer::stop()
{
    m_active = false;
}

void ManualClockTimer::fire()
{
    if (isSingleShot())
        m_active = false;
    else
        m_dueAtMs += qMax(1, m_interval);
    Q_EMIT timeout();
}

#include "moc_manual_clock_timer.cpp"
