#include "core/api/network_error.h"

NetworkError::NetworkError(QString message, QNetworkReply::NetworkError code)
    : AppError(std::move(message))
    , m_code(code)
{
}
