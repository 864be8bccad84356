#include "platform/pdf/pdf_error.h"

PdfError::PdfError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}

const char *PdfError::what() const noexcept
{
    return m_what.constData();
}
