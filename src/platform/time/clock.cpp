#include "platform/time/clock.h"

#include "platform/time/clock_timer.h"
#include "platform/time/system_clock.h"

#include <QCoroSignal>

#include <memory>

QCoro::Task<> Clock::sleep(int ms)
{
    std::unique_ptr<ClockTimer> timer(createTimer(nullptr));
    timer->setSingleShot(true);
    timer->start(ms);
    co_await qCoro(timer.get(), &ClockTimer::timeout);
}

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}
