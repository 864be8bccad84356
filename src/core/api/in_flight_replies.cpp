#include "core/api/in_flight_replies.h"

#include <QNetworkReply>

void InFlightReplies::add(QNetworkReply *reply)
{
    m_replies.removeAll(nullptr);
    m_replies.append(reply);
}

void InFlightReplies::remove(QNetworkReply *reply)
{
    m_replies.removeAll(reply);
}

void InFlightReplies::closeAll()
{
    m_closed = true;
    // Aborting resumes the waiting requests, which remove themselves: walk a copy.
    const QList<QPointer<QNetworkReply>> replies = m_replies;
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (reply)
            reply->abort();
    }
}
