#pragma once

#include "platform/time/clock_timer.h"

#include <QTimer>

// ClockTimer over a QTimer.
class SystemClockTimer : public ClockTimer {
    Q_OBJECT
public:
    explicit SystemClockTimer(QObject *parent);

    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override;
    int interval() const override;

private:
    QTimer m_timer;
};
