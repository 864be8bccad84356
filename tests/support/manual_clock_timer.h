#pragma once

#include "platform/time/clock_timer.h"

class ManualClock;

class ManualClockTimer : public ClockTimer {
    Q_OBJECT
public:
    ManualClockTimer(ManualClock *clock, QObject *parent);

    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override { return m_active; }
    int interval() const override { return m_interval; }

    qint64 dueAtMs() const { return m_dueAtMs; }
    // Fires once; re-arms when periodic.
    void fire();

private:
    ManualClock *m_clock;
    bool m_active = false;
    int m_interval = 0;
    qint64 m_dueAtMs = 0;
};
