#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <optional>

class Clock;
class ClockTimer;
class QTcpSocket;

// Waits on a loopback port for the browser's redirect: a GET of path whose query carries the
// expected state. Any other process on the machine can reach the port too, so every other
// request (another method or path, a missing or wrong state, a malformed or oversized head) is
// answered 400 and the wait goes on. Each connection has its own buffer and readMs to send its
// request head, so an idle or flooding connection cannot hold up the real redirect.
// finished() comes once: after the redirect, or when the wait runs out.
class LoopbackRedirectListener : public QObject {
    Q_OBJECT
public:
    static constexpr int readMs = 10 * 1000;
    static constexpr int maxHeadBytes = 16 * 1024;
    static constexpr int maxConnections = 32;

    LoopbackRedirectListener(Clock &clock, QByteArray path, QString state, QObject *parent = nullptr);

    // Listens on 127.0.0.1:port; false when the port cannot be opened.
    bool listen(quint16 port);
    // Gives up after ms milliseconds of the clock's time.
    void startTimeout(int ms);

    // The redirect's path and query ("/?code=…&state=…"), once finished() came with one.
    std::optional<QByteArray> requestTarget() const { return m_target; }

Q_SIGNALS:
    void finished();

private:
    struct Connection {
        QByteArray buffer;
        ClockTimer *deadline = nullptr;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    // The request's target when its head is the redirect; nothing for any other request.
    std::optional<QByteArray> redirectTarget(const QByteArray &head) const;
    // Sends reply and closes the connection once it is written.
    void answer(QTcpSocket *socket, const QByteArray &reply);
    void drop(QTcpSocket *socket);
    void forget(QTcpSocket *socket);
    void finish();

    Clock &m_clock;
    const QByteArray m_path;
    const QString m_state;
    QTcpServer m_server;
    ClockTimer *m_timeout;
    QHash<QTcpSocket *, Connection> m_connections;
    std::optional<QByteArray> m_target;
    bool m_finished = false;
};
