#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

// Takes a reply's body off it as it arrives and holds at most maxBytes of it: a declared
// Content-Length above that, or more bytes than that, refuses the reply and aborts it, so the
// rest is never read. Owned by the reply; made before the reply's first signal.
class ReplyBodyReader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxBytes = qint64(32) * 1024 * 1024;

    explicit ReplyBodyReader(QNetworkReply *reply);

    bool isRefused() const { return m_refused; }
    // The body as received (still encoded as sent), once the reply has finished.
    QByteArray takeBody();

private:
    void checkDeclaredLength();
    void readArrived();
    void refuse();

    QNetworkReply *m_reply;
    QByteArray m_body;
    bool m_refused = false;
};
