#include "platform/pdf/pdf_align_node.h"

#include "platform/pdf/pdf_painter.h"

PdfAlignNode::PdfAlignNode(PdfAlignment alignment, PdfElement child)
    : m_alignment(alignment)
    , m_child(std::move(child))
{
}

QSizeF PdfAlignNode::layout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    const QSizeF child = m_child.layout(theme, constraints.loosened());
    return constraints.constrain({constraints.hasBoundedWidth() ? constraints.maxWidth : child.width(),
                                  constraints.hasBoundedHeight() ? constraints.maxHeight : child.height()});
}

void PdfAlignNode::paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const
{
    if (m_child.isEmpty())
        return;
    const PdfConstraints inner = constraints.loosened();
    const QSizeF child = m_child.layout(painter.theme(), inner);
    const QRectF area(origin, layout(painter.theme(), constraints));
    m_child.node().paint(painter, m_alignment.place(child, area), inner);
}

double PdfAlignNode::minIntrinsicWidth(const PdfTheme &theme) const
{
    return m_child.isEmpty() ? 0 : m_child.node().minIntrinsicWidth(theme);
}

double PdfAlignNode::maxIntrinsicWidth(const PdfTheme &theme) const
{
    return m_child.isEmpty() ? 0 : m_child.node().maxIntrinsicWidth(theme);
}
