#include "platform/pdf/pdf_text_style.h"

#include "platform/pdf/pdf_theme.h"

PdfTextStyle PdfTextStyle::merged(const PdfTextStyle &over) const
{
    PdfTextStyle result = *this;
    if (over.font)
        result.font = over.font;
    if (over.size)
        result.size = over.size;
    if (over.color)
        result.color = over.color;
    if (over.bold)
        result.bold = over.bold;
    if (over.italic)
        result.italic = over.italic;
    return result;
}

PdfResolvedTextStyle PdfResolvedTextStyle::resolve(const PdfTextStyle &style, const PdfTheme &theme)
{
    return {style.font.value_or(theme.font(style.bold.value_or(false), style.italic.value_or(false))),
            style.size.value_or(theme.fontSize()), style.color.value_or(theme.color())};
}
