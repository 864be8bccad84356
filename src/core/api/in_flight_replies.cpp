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
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_replies)) {
        // Dropped by Qt when the reply is deleted first.
        if (reply)
            QMetaObject::invokeMethod(reply.data(), &QNetworkReply::abort, Qt::QueuedConnection);
    }
}
