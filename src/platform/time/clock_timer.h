#pragma once

#include <QObject>

// A timer whose time comes from a Clock, so tests can drive it without waiting.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts (or restarts) the timer; periodic unless single-shot.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }

Q_SIGNALS:
    void timeout();

private:
    bool m_singleShot = false;
};
