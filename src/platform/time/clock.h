#pragma once

#include <QDateTime>

#include <qcorotask.h>

class ClockTimer;
class QObject;

// The source of "now" and of timers for everything whose behaviour depends on time.
class Clock {
public:
    virtual ~Clock() = default;

    // The current instant, in UTC.
    virtual QDateTime now() const = 0;

    // A stopped timer owned by parent.
    virtual ClockTimer *createTimer(QObject *parent) = 0;

    // Completes after ms milliseconds of this clock's time.
    QCoro::Task<> sleep(int ms);

    // The real clock of the process.
    static Clock &system();
};
