#pragma once

#include <QObject>

class Clock;
class ClockTimer;

// Emits fired() once restart() has not been called for the delay: every restart() begins the
// wait again on one single-shot timer of the injectable clock (search while typing, a preview
// after the last edit).
class Debouncer : public QObject {
    Q_OBJECT
public:
    Debouncer(Clock &clock, int delayMs, QObject *parent = nullptr);

    void restart();
    // Drops a pending wait; nothing fires.
    void cancel();
    bool isPending() const;

Q_SIGNALS:
    void fired();

private:
    ClockTimer *m_timer;
    int m_delayMs;
};
