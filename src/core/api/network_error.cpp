#include "core/api/network_error.h"

NetworkError::NetworkError(QString message, QNetworkReply::NetworkError code)
    : AppError(std::move(message))
    , m_code(code)
{
}

NetworkError NetworkError::replyTooLarge(qint64 maxBytes)
{
    return NetworkError(QStringLiteral("The reply is larger than %1 MiB.").arg(maxBytes / (1024 * 1024)),
                        QNetworkReply::UnknownContentError);
}
