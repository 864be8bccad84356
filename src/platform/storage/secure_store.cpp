#include "platform/storage/secure_store.h"

SecureStoreError::SecureStoreError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}

const char *SecureStoreError::what() const noexcept
{
    return m_what.constData();
}
