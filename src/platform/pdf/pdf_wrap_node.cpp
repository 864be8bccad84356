#include "platform/pdf/pdf_wrap_node.h"

#include "platform/pdf/pdf_constraints.h"
#include "platform/pdf/pdf_page_cursor.h"
#include "platform/pdf/pdf_painter.h"
#include "platform/pdf/pdf_theme.h"

#include <algorithm>

PdfWrapNode::PdfWrapNode(std::vector<PdfElement> children, PdfWrapOptions options)
    : m_options(options)
{
    for (PdfElement &child : children) {
        if (!child.isEmpty())
            m_children.push_back(std::move(child));
    }
}

const PdfWrapNode::Layout &PdfWrapNode::computeLayout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    if (const Layout *cached = m_cache.find(theme.serial(), constraints))
        return *cached;

    Layout layout;
    layout.childConstraints = PdfConstraints::loose(constraints.maxWidth);
    const double maxWidth = constraints.maxWidth;
    double top = 0;
    double widest = 0;
    Row row{0, 0, 0, 0, 0};
    for (size_t i = 0; i < m_children.size(); ++i) {
        const QSizeF size = m_children[i].node().layout(theme, layout.childConstraints);
        const double x = row.end > row.first ? row.width + m_options.spacing : 0;
        if (row.end > row.first && x + size.width() > maxWidth + pdfLayoutTolerance) {
            layout.rows.push_back(row);
            widest = std::max(widest, row.width);
            top += row.height + m_options.runSpacing;
            row = Row{top, 0, 0, i, i};
            layout.x.push_back(0);
            row.width = size.width();
        } else {
            layout.x.push_back(x);
            row.width = x + size.width();
        }
        row.height = std::max(row.height, size.height());
        row.end = i + 1;
    }
    if (row.end > row.first) {
        layout.rows.push_back(row);
        widest = std::max(widest, row.width);
        top += row.height;
    }
    layout.size = constraints.constrain({widest, top});
    return m_cache.store(theme.serial(), constraints, std::move(layout));
}

QSizeF PdfWrapNode::layout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    return computeLayout(theme, constraints).size;
}

void PdfWrapNode::paintRow(PdfPainter &painter, const Layout &layout, const Row &row, const QPointF &rowOrigin) const
{
    for (size_t i = row.first; i < row.end; ++i)
        m_children[i].node().paint(painter, rowOrigin + QPointF(layout.x[i], 0), layout.childConstraints);
}

void PdfWrapNode::paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const
{
    const Layout &layout = computeLayout(painter.theme(), constraints);
    for (const Row &row : layout.rows)
        paintRow(painter, layout, row, origin + QPointF(0, row.top));
}

double PdfWrapNode::minIntrinsicWidth(const PdfTheme &theme) const
{
    double widest = 0;
    for (const PdfElement &child : m_children)
        widest = std::max(widest, child.node().minIntrinsicWidth(theme));
    return widest;
}

double PdfWrapNode::maxIntrinsicWidth(const PdfTheme &theme) const
{
    double total = 0;
    for (const PdfElement &child : m_children)
        total += child.node().maxIntrinsicWidth(theme);
    if (m_children.size() > 1)
        total += m_options.spacing * double(m_children.size() - 1);
    return total;
}

void PdfWrapNode::paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const
{
    const Layout &layout = computeLayout(cursor.theme(), constraints);
    for (size_t r = 0; r < layout.rows.size(); ++r) {
        if (r > 0)
            cursor.skip(m_options.runSpacing);
        const Row &row = layout.rows[r];
        cursor.place(x, {row.width, row.height}, [this, constraints, r](PdfPainter &painter, const QPointF &origin) {
            const Layout &laid = computeLayout(painter.theme(), constraints);
            paintRow(painter, laid, laid.rows[r], origin);
        });
    }
}
