#include "platform/pdf/pdf_table.h"

PdfTableBorder PdfTableBorder::all(double width, const QColor &color)
{
    const PdfBorderSide side{width, color};
    return {side, side, side, side, side, side};
}
