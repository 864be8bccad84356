#include "core/api/reply_deadline.h"

#include "platform/time/clock.h"
#include "platform/time/clock_timer.h"

#include <QNetworkReply>

ReplyDeadline::ReplyDeadline(QNetworkReply *reply, std::shared_ptr<Clock> clock, int wholeMs, int openingMs,
                             int headersMs)
    : QObject(reply)
    , m_clock(std::move(clock))
    , m_reply(reply)
    , m_headersMs(headersMs)
{
    if (openingMs > 0) {
        m_openingTimer = makeTimer(QStringLiteral("Connecting timed out after %1 s").arg(openingMs / 1000));
        m_openingTimer->start(openingMs);
    }
    if (headersMs > 0)
        m_headersTimer = makeTimer(QStringLiteral("No reply headers within %1 s").arg(headersMs / 1000));
    m_idleTimer = makeTimer(QStringLiteral("No data sent or received for %1 s").arg(idleMs / 1000));
    m_idleTimer->start(idleMs);
    // Made after the others: a reply silent all along says so rather than that it was late.
    m_wholeTimer = makeTimer(QStringLiteral("The reply did not finish within %1 s").arg(wholeMs / 1000));
    m_wholeTimer->start(wholeMs);

    // A reused connection has no handshake, so the request going out also ends the opening.
    connect(reply, &QNetworkReply::encrypted, this, &ReplyDeadline::opened);
    connect(reply, &QNetworkReply::requestSent, this, &ReplyDeadline::opened);
    connect(reply, &QNetworkReply::uploadProgress, this, &ReplyDeadline::moved);
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplyDeadline::moved);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyDeadline::headersArrived);
    connect(reply, &QNetworkReply::finished, this, &ReplyDeadline::stopAll);
}

ClockTimer *ReplyDeadline::makeTimer(QString expiredText)
{
    ClockTimer *timer = m_clock->createTimer(this);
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
    moved();
    if (m_openingTimer)
        m_openingTimer->stop();
    if (m_headersTimer && !m_headersArmed) {
        m_headersArmed = true;
        m_headersTimer->start(m_headersMs);
    }
}

void ReplyDeadline::moved()
{
    if (!m_done)
        m_idleTimer->start(idleMs);
}

void ReplyDeadline::headersArrived()
{
    moved();
    // The connection is open and answering: only the idle limit is left.
    m_headersArmed = true;
    if (m_openingTimer)
        m_openingTimer->stop();
    if (m_headersTimer)
        m_headersTimer->stop();
}

void ReplyDeadline::stopAll()
{
    // Nothing is armed after this: the reply ended or a limit passed.
    m_done = true;
    m_headersArmed = true;
    m_wholeTimer->stop();
    if (m_openingTimer)
        m_openingTimer->stop();
    if (m_headersTimer)
        m_headersTimer->stop();
    m_idleTimer->stop();
}
#include "moc_reply_deadline.cpp"
