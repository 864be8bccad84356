#pragma once

#include "platform/time/clock.h"

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    ClockTimer *createTimer(QObject *parent) override;
};
