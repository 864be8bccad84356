#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Clock;
class ClockTimer;
class QNetworkReply;

// Time limits on one reply, on the given clock: wholeMs for the whole exchange, however steadily
// its bytes move; openingMs for the connection (TLS included, until the request is on its way),
// then headersMs for the reply headers (0: no such limit), and at every stage idleMs without a
// byte moving either way. A limit that passes aborts the reply. Owned by the reply; it shares the
// clock, which so outlives its timers.
class ReplyDeadline : public QObject {
    Q_OBJECT
public:
    static constexpr int idleMs = 60 * 1000;

    ReplyDeadline(QNetworkReply *reply, std::shared_ptr<Clock> clock, int wholeMs, int openingMs, int headersMs);

    // Why the reply was aborted; empty while no limit has passed.
    QString expiredText() const { return m_expiredText; }

private:
    ClockTimer *makeTimer(QString expiredText);
    void opened();
    void moved();
    void headersArrived();
    void stopAll();

    const std::shared_ptr<Clock> m_clock;
    QNetworkReply *m_reply;
    ClockTimer *m_wholeTimer;
    ClockTimer *m_openingTimer = nullptr;
    ClockTimer *m_headersTimer = nullptr;
    ClockTimer *m_idleTimer;
    int m_headersMs;
    bool m_headersArmed = false;
    bool m_done = false;
    QString m_expiredText;
};
