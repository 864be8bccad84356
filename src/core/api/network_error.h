#pragma once

#include "platform/errors/app_error.h"

#include <QNetworkReply>

// No reply at all: the host could not be resolved or reached, TLS failed or the connection broke.
// The message is the HTTP layer's own text.
class NetworkError : public AppError {
public:
    NetworkError(QString message, QNetworkReply::NetworkError code);

    // A reply refused for its size: more than maxBytes, as sent or once decompressed.
    static NetworkError replyTooLarge(qint64 maxBytes);

    QNetworkReply::NetworkError code() const { return m_code; }

private:
    QNetworkReply::NetworkError m_code;
};
