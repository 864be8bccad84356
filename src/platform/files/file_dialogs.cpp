#include "platform/files/file_dialogs.h"

FileError::FileError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}

const char *FileError::what() const noexcept
{
    return m_what.constData();
}
