#pragma once

#include <QList>
#include <QPointer>

class QNetworkReply;

// The replies one HTTP client has in flight, so that closing the client can abort them. Shared
// between the client and its running requests, so it outlives a client destroyed mid-request.
class InFlightReplies {
public:
    void add(QNetworkReply *reply);
    void remove(QNetworkReply *reply);

    bool isClosed() const { return m_closed; }
    // Marks the client closed and aborts every reply still in flight. The aborts are queued, so
    // the waiting requests resume from the event loop, never inside the caller of closeAll().
    void closeAll();

private:
    QList<QPointer<QNetworkReply>> m_replies;
    bool m_closed = false;
};
