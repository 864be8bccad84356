#pragma once

#include <QObject>
#include <QString>

class Clock;
class ClockTimer;
class QNetworkReply;

// Time limits on one reply, on the given clock: openingMs for the connection (TLS included,
// until the request is on its way), then headersMs for the reply headers. A limit of 0 is none.
// A limit that passes aborts the reply. Owned by the reply.
class ReplyDeadline : public QObject {
    Q_OBJECT
public:
    ReplyDeadline(QNetworkReply *reply, Clock &clock, int openingMs, int headersMs);

    // Why the reply was aborted; empty while no limit has passed.
    QString expiredText() const { return m_expiredText; }

private:
    ClockTimer *makeTimer(Clock &clock, QString expiredText);
    void opened();
    void stopAll();

    QNetworkReply *m_reply;
    ClockTimer *m_openingTimer = nullptr;
    ClockTimer *m_headersTimer = nullptr;
    int m_headersMs;
    bool m_headersArmed = false;
    QString m_expiredText;
};
