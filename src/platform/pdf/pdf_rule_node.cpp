#include "platform/pdf/pdf_rule_node.h"

#include "platform/pdf/pdf_painter.h"

PdfRuleNode::PdfRuleNode(double thickness, QColor color)
    : m_thickness(thickness)
    , m_color(std::move(color))
{
}

QSizeF PdfRuleNode::layout(const PdfTheme &, const PdfConstraints &constraints) const
{
    return constraints.constrain({constraints.hasBoundedWidth() ? constraints.maxWidth : 0, m_thickness});
}

void PdfRuleNode::paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const
{
    painter.fillRect(QRectF(origin, layout(painter.theme(), constraints)), m_color);
}

double PdfRuleNode::maxIntrinsicWidth(const PdfTheme &) const
{
    return 0;
}
