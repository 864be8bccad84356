#include "core/api/reply_deadline.h"

#include "platform/time/clock.h"
#include "platform/time/clock_timer.h"

#include <QNetworkReply>

ReplyDeadline::ReplyDeadline(QNetworkReply *reply, Clock &clock, int openingMs, int headersMs)
    : QObject(reply)
    , m_reply(reply)
    , m_headersMs(headersMs)
{
    if (openingMs > 0) {
        m_openingTimer = makeTimer(clock, QStringLiteral("Connecting timed out after %1 s").arg(openingMs / 1000));
        m_openingTimer->start(openingMs);
    }
    if (headersMs > 0)
        m_headersTimer = makeTimer(clock, QStringLiteral("No reply headers within %1 s").arg(headersMs / 1000));
    // A reused connection has no handshake, so the request going out also ends the opening.
    connect(reply, &QNetworkReply::encrypted, this, &ReplyDeadline::opened);
    connect(reply, &QNetworkReply::requestSent, this, &ReplyDeadline::opened);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyDeadline::stopAll);
    connect(reply, &QNetworkReply::finished, this, &ReplyDeadline::stopAll);
}

ClockTimer *ReplyDeadline::makeTimer(Clock &clock, QString expiredText)
{
    ClockTimer *timer = clock.createTimer(this);
    timer->setSingleShot(true);
    connect(timer, &ClockTimer::timeout, this, [this, text = std::move(expiredText)] {
        m_expiredText = text;
        stopAll();
        m_reply->abort();
    });
    return timer;
}

void ReplyDeadline::opened()
{
    if (m_openingTimer)
        m_openingTimer->stop();
    if (m_headersTimer && !m_headersArmed) {
        m_headersArmed = true;
        m_headersTimer->start(m_headersMs);
    }
}

void ReplyDeadline::stopAll()
{
    // Nothing is armed after this: the headers came, the reply ended, or a limit passed.
    m_headersArmed = true;
    if (m_openingTimer)
        m_openingTimer->stop();
    if (m_headersTimer)
        m_headersTimer->stop();
}

#include "moc_reply_deadline.cpp"
