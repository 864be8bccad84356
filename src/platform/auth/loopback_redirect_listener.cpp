#include "platform/auth/loopback_redirect_listener.h"

#include "platform/time/clock.h"
#include "platform/time/clock_timer.h"

#include <QTcpSocket>

namespace {

// A request line longer than this is no redirect of ours.
constexpr int maxRequestBytes = 16 * 1024;

const QByteArray page = QByteArrayLiteral(
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Access Granted</title>"
    "<script>window.close();</script></head>"
    "<body style=\"font-family:sans-serif;text-align:center;margin-top:80px\">"
    "<p>This page should automatically close.</p>"
    "<p>You may also close this page manually now.</p></body></html>");

} // namespace

LoopbackRedirectListener::LoopbackRedirectListener(Clock &clock, QObject *parent)
    : QObject(parent)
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
        if (m_socket || m_finished) {
            // Only the first request counts.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_socket = socket;
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackRedirectListener::onReadyRead(QTcpSocket *socket)
{
    if (m_finished)
        return;
    m_buffer += socket->readAll();
    const int lineEnd = m_buffer.indexOf("\r\n");
    if (lineEnd < 0) {
        if (m_buffer.size() > maxRequestBytes)
            socket->abort();
        return;
    }
    // "GET /?code=… HTTP/1.1"
    const QList<QByteArray> parts = m_buffer.left(lineEnd).split(' ');
    if (parts.size() >= 2)
        m_target = parts.at(1);

    const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
    socket->write(reply);
    socket->disconnectFromHost();
    finish();
}

void LoopbackRedirectListener::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timeout->stop();
    m_server.close();
    Q_EMIT finished();
}

#include "moc_loopback_redirect_listener.cpp"
