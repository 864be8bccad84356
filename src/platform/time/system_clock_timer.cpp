#include "platform/time/system_clock_timer.h"

SystemClockTimer::SystemClockTimer(QObject *parent)
    : ClockTimer(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
}

void SystemClockTimer::start(int intervalMs)
{
    m_timer.setSingleShot(isSingleShot());
    m_timer.start(intervalMs);
}

void SystemClockTimer::stop()
{
    m_timer.stop();
}

bool SystemClockTimer::isActive() const
{
    return m_timer.isActive();
}

int SystemClockTimer::interval() const
{
    return m_timer.interval();
}

#include "moc_system_clock_timer.cpp"
