#include "platform/pdf/code128_error.h"

Code128Error::Code128Error(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}

const char *Code128Error::what() const noexcept
{
    return m_what.constData();
}
