#include "platform/pdf/pdf_theme.h"

#include <atomic>

PdfTheme::PdfTheme(PdfFont base, PdfFont bold, PdfFont italic, PdfFont boldItalic, double fontSize,
                   QColor color)
    : m_base(std::move(base))
    , m_bold(std::move(bold))
    , m_italic(std::move(italic))
    , m_boldItalic(std::move(boldItalic))
    , m_fontSize(fontSize)
    , m_color(std::move(color))
{
    static std::atomic<quint64> next{1};
    m_serial = next++;
}

PdfTheme PdfTheme::standard()
{
    const PdfFont regular = PdfFont::fromFile(QStringLiteral(":/fonts/Inter-Regular.otf"));
    const PdfFont bold = PdfFont::fromFile(QStringLiteral(":/fonts/Inter-Bold.otf"));
    return PdfTheme(regular, bold, regular, bold);
}

const PdfFont &PdfTheme::font(bool bold, bool italic) const
{
    if (bold)
        return italic ? m_boldItalic : m_bold;
    return italic ? m_italic : m_base;
}
