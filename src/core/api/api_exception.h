#pragma once

#include "platform/errors/app_error.h"

// A reply outside 200-299: the back-end answered, with an error.
class ApiException : public AppError {
public:
    ApiException(QString message, int statusCode);

    int statusCode() const { return m_statusCode; }

    // The message of a reply that carries no text message of its own.
    static QString genericMessage();

private:
    int m_statusCode;
};
