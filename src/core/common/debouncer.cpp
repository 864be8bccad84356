#include "core/common/debouncer.h"

#include "platform/time/clock.h"
#include "platform/time/clock_timer.h"

Debouncer::Debouncer(Clock &clock, int delayMs, QObject *parent)
    : QObject(parent)
    , m_timer(clock.createTimer(this))
    , m_delayMs(delayMs)
{
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &Debouncer::fired);
}

void Debouncer::restart()
{
    m_timer->start(m_delayMs);
}

void Debouncer::cancel()
{
    m_timer->stop();
}

bool Debouncer::isPending() const
{
    return m_timer->isActive();
}

#include "moc_debouncer.cpp"
