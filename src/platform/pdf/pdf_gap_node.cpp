#include "platform/pdf/pdf_gap_node.h"

#include "platform/pdf/pdf_page_cursor.h"

PdfGapNode::PdfGapNode(double size)
    : m_size(size)
{
}

QSizeF PdfGapNode::layout(const PdfTheme &, const PdfConstraints &constraints) const
{
    return constraints.constrain({0, m_size});
}

void PdfGapNode::paint(PdfPainter &, const QPointF &, const PdfConstraints &) const
{
}

double PdfGapNode::maxIntrinsicWidth(const PdfTheme &) const
{
    return 0;
}

void PdfGapNode::paginate(PdfPageCursor &cursor, double, const PdfConstraints &) const
{
    cursor.skip(m_size);
}
