#include "platform/auth/browser_sign_in.h"

BrowserSignInError::BrowserSignInError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}

const char *BrowserSignInError::what() const noexcept
{
    return m_what.constData();
}
