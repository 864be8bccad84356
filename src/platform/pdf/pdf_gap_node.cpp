#include "platform/pdf/pdf_gap_node.h"

#include "platform/pdf/pdf_page_cursor.h"

#include <cmath>

PdfGapNode::PdfGapNode(double size)
    // A size computed from data can be NaN (0 / 0); it would put everything after it nowhere.
    : m_size(std::isnan(size) ? 0 : size)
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
