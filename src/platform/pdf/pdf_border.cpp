#include "platform/pdf/pdf_border.h"

PdfBorder PdfBorder::all(double width, const QColor &color)
{
    const PdfBorderSide side{width, color};
    return {side, side, side, side};
}
