#pragma once

#include "platform/errors/app_error.h"

#include <QNetworkReply>

// No reply at all: the host could not be resolved or reached, TLS failed or the connection broke.
// The message is the HTTP layer's own text.
class NetworkError : public AppError {
public:
    NetworkError(QString message, QNetworkReply::NetworkError code);

    QNetworkReply::NetworkError code() const { return m_code; }

private:
    QNetworkReply::NetworkError m_code;
};
