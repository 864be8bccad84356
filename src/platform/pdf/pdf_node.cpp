#include "platform/pdf/pdf_node.h"

#include "platform/pdf/pdf_page_cursor.h"

double PdfNode::minIntrinsicWidth(const PdfTheme &theme) const
{
    return maxIntrinsicWidth(theme);
}

double PdfNode::maxIntrinsicWidth(const PdfTheme &theme) const
{
    return layout(theme, PdfConstraints{}).width();
}

void PdfNode::paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const
{
    const QSizeF size = layout(cursor.theme(), constraints);
    cursor.place(x, size, [this, constraints](PdfPainter &painter, const QPointF &origin) {
        paint(painter, origin, constraints);
    });
}
