#include "platform/auth/loopback_redirect_listener.h"

#include "platform/time/clock.h"
#include "platform/time/clock_timer.h"

#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QByteArray page = QByteArrayLiteral(
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Access Granted</title>"
    "<script>window.close();</script></head>"
    "<body style=\"font-family:sans-serif;text-align:center;margin-top:80px\">"
    "<p>This page should automatically close.</p>"
    "<p>You may also close this page manually now.</p></body></html>");

const QByteArray badRequest = QByteArrayLiteral("Bad request");

QByteArray httpReply(const QByteArray &status, const QByteArray &contentType, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType + "\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Where the request head ends (just past its empty line), or -1 while it is incomplete. Lines
// may end in a bare LF.
qsizetype headEnd(const QByteArray &buffer)
{
    for (qsizetype lineEnd = buffer.indexOf('\n'); lineEnd >= 0; lineEnd = buffer.indexOf('\n', lineEnd + 1)) {
        const qsizetype next = lineEnd + 1;
        if (buffer.mid(next, 1) == "\n")
            return next + 1;
        if (buffer.mid(next, 2) == "\r\n")
            return next + 2;
    }
    return -1;
}

} // namespace

LoopbackRedirectListener::LoopbackRedirectListener(Clock &clock, QByteArray path, QString state, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_path(std::move(path))
    , m_state(std::move(state))
    , m_timeout(clock.createTimer(this))
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &ClockTimer::timeout, this, &LoopbackRedirectListener::finish);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackRedirectListener::onNewConnection);
}

bool LoopbackRedirectListener::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void LoopbackRedirectListener::startTimeout(int ms)
{
    m_timeout->start(ms);
}

void LoopbackRedirectListener::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_finished || m_connections.size() >= maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        Connection connection;
        connection.deadline = m_clock.createTimer(socket);
        connection.deadline->setSingleShot(true);
        connect(connection.deadline, &ClockTimer::timeout, this, [this, socket] { drop(socket); });
        connection.deadline->start(readMs);
        m_connections.insert(socket, connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        // Bytes may have come with the connection itself.
        onReadyRead(socket);
    }
}

void LoopbackRedirectListener::onReadyRead(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (m_finished || it == m_connections.end())
        return;
    it->buffer += socket->read(maxHeadBytes + 1 - it->buffer.size());
    const qsizetype end = headEnd(it->buffer);
    if (end < 0) {
        if (it->buffer.size() > maxHeadBytes)
            answer(socket, httpReply("400 Bad Request", "text/plain; charset=utf-8", badRequest));
        return;
    }
    const std::optional<QByteArray> target = redirectTarget(it->buffer.left(end));
    if (!target) {
        answer(socket, httpReply("400 Bad Request", "text/plain; charset=utf-8", badRequest));
        return;
    }
    m_target = target;
    answer(socket, httpReply("200 OK", "text/html; charset=utf-8", page));
    finish();
}

std::optional<QByteArray> LoopbackRedirectListener::redirectTarget(const QByteArray &head) const
{
    // "GET /?code=…&state=… HTTP/1.1"
    QByteArray requestLine = head.left(head.indexOf('\n'));
    if (requestLine.endsWith('\r'))
        requestLine.chop(1);
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || parts.at(0) != "GET" || !parts.at(2).startsWith("HTTP/1.") || !parts.at(1).startsWith('/'))
        return std::nullopt;
    const QUrl url = QUrl::fromEncoded(parts.at(1), QUrl::StrictMode);
    if (!url.isValid() || url.path(QUrl::FullyEncoded).toLatin1() != m_path)
        return std::nullopt;
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("state"))
        || query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state)
        return std::nullopt;
    return parts.at(1);
}

void LoopbackRedirectListener::answer(QTcpSocket *socket, const QByteArray &reply)
{
    forget(socket);
    // The reply must reach the browser even after the listener is gone.
    socket->setParent(nullptr);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(reply);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void LoopbackRedirectListener::drop(QTcpSocket *socket)
{
    if (!m_connections.contains(socket))
        return;
    forget(socket);
    socket->abort();
    socket->deleteLater();
}

void LoopbackRedirectListener::forget(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    delete it->deadline;
    m_connections.erase(it);
    disconnect(socket, nullptr, this, nullptr);
}

void LoopbackRedirectListener::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timeout->stop();
    m_server.close();
    const QList<QTcpSocket *> open = m_connections.keys();
    for (QTcpSocket *socket : open)
        drop(socket);
    Q_EMIT finished();
}

#include "moc_loopback_redirect_listener.cpp"
