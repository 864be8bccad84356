#include "core/api/api_exception.h"

ApiException::ApiException(QString message, int statusCode)
    : AppError(std::move(message))
    , m_statusCode(statusCode)
{
}

QString ApiException::genericMessage()
{
    return QStringLiteral("Something went wrong. Please try again.");
}
