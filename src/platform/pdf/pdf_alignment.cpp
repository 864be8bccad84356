#include "platform/pdf/pdf_alignment.h"

QPointF PdfAlignment::place(const QSizeF &child, const QRectF &area) const
{
    const double freeX = area.width() - child.width();
    const double freeY = area.height() - child.height();
    return {area.left() + freeX * (x + 1) / 2, area.top() + freeY * (y + 1) / 2};
}
