#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <optional>

class Clock;
class ClockTimer;
class QTcpSocket;

// Waits on a loopback port for one HTTP request, answers it with a page that closes itself,
// and stops listening. finished() comes once: after the request, or when the wait runs out.
class LoopbackRedirectListener : public QObject {
    Q_OBJECT
public:
    LoopbackRedirectListener(Clock &clock, QObject *parent = nullptr);

    // Listens on 127.0.0.1:port; false when the port cannot be opened.
    bool listen(quint16 port);
    // Gives up after ms milliseconds of the clock's time.
    void startTimeout(int ms);

    // The first request's path and query ("/?code=…"), once finished() came with one.
    std::optional<QByteArray> requestTarget() const { return m_target; }

Q_SIGNALS:
    void finished();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void finish();

    QTcpServer m_server;
    ClockTimer *m_timeout;
    QByteArray m_buffer;
    QPointer<QTcpSocket> m_socket;
    std::optional<QByteArray> m_target;
    bool m_finished = false;
};
