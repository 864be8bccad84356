#include "platform/pdf/pdf_code128_node.h"

#include "platform/pdf/pdf_painter.h"

namespace {

constexpr double defaultHeight = 50;

} // namespace

PdfCode128Node::PdfCode128Node(Code128Symbol symbol, std::optional<double> height, QColor color)
    : m_symbol(std::move(symbol))
    , m_height(height)
    , m_color(std::move(color))
{
}

QSizeF PdfCode128Node::layout(const PdfTheme &, const PdfConstraints &constraints) const
{
    const double width = constraints.hasBoundedWidth() ? constraints.maxWidth : m_symbol.modules();
    double height = defaultHeight;
    if (m_height)
        height = *m_height;
    else if (constraints.hasBoundedHeight())
        height = constraints.maxHeight;
    return constraints.constrain({width, height});
}

void PdfCode128Node::paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const
{
    const QSizeF size = layout(painter.theme(), constraints);
    const double module = size.width() / m_symbol.modules();
    for (const Code128Symbol::Bar &bar : m_symbol.bars())
        painter.fillRect({origin.x() + bar.start * module, origin.y(), bar.width * module, size.height()}, m_color);
}

double PdfCode128Node::maxIntrinsicWidth(const PdfTheme &) const
{
    return m_symbol.modules();
}
