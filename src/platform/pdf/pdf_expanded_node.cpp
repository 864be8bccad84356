#include "platform/pdf/pdf_expanded_node.h"

PdfExpandedNode::PdfExpandedNode(PdfElement child, double flex)
    : m_child(std::move(child))
    , m_flex(flex)
{
}

QSizeF PdfExpandedNode::layout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    return m_child.isEmpty() ? constraints.constrain({0, 0}) : m_child.node().layout(theme, constraints);
}

void PdfExpandedNode::paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const
{
    if (!m_child.isEmpty())
        m_child.node().paint(painter, origin, constraints);
}

double PdfExpandedNode::minIntrinsicWidth(const PdfTheme &theme) const
{
    return m_child.isEmpty() ? 0 : m_child.node().minIntrinsicWidth(theme);
}

double PdfExpandedNode::maxIntrinsicWidth(const PdfTheme &theme) const
{
    return m_child.isEmpty() ? 0 : m_child.node().maxIntrinsicWidth(theme);
}

void PdfExpandedNode::paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const
{
    if (!m_child.isEmpty())
        m_child.node().paginate(cursor, x, constraints);
}
