#include "platform/pdf/pdf_table_node.h"

#include "platform/pdf/pdf_constraints.h"
#include "platform/pdf/pdf_page_cursor.h"
#include "platform/pdf/pdf_painter.h"
#include "platform/pdf/pdf_theme.h"

#include <algorithm>
#include <numeric>

namespace {

double totalOf(const std::vector<double> &values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

} // namespace

PdfTableNode::PdfTableNode(PdfTable table)
    : m_table(std::move(table))
{
    for (const PdfTableRow &row : m_table.rows)
        m_columns = std::max(m_columns, row.cells.size());
    while (m_headerRows < m_table.rows.size() && m_table.rows[m_headerRows].repeat)
        ++m_headerRows;
}

const PdfTableNode::Intrinsic &PdfTableNode::intrinsic(const PdfTheme &theme) const
{
    if (m_intrinsic && m_intrinsic->theme == theme.serial())
        return *m_intrinsic;
    Intrinsic result{theme.serial(), std::vector<double>(m_columns, 0.0), std::nullopt};
    for (const PdfTableRow &row : m_table.rows) {
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const PdfElement &content = row.cells[c].content;
            const double width = content.isEmpty() ? 0 : content.node().maxIntrinsicWidth(theme);
            result.widest[c] = std::max(result.widest[c], width + row.padding.horizontal());
        }
    }
    m_intrinsic = std::move(result);
    return *m_intrinsic;
}

const std::vector<double> &PdfTableNode::narrowest(const PdfTheme &theme) const
{
    const Intrinsic &known = intrinsic(theme);
    if (known.narrowest)
        return *known.narrowest;
    std::vector<double> result(m_columns, 0.0);
    for (const PdfTableRow &row : m_table.rows) {
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const PdfElement &content = row.cells[c].content;
            const double width = content.isEmpty() ? 0 : content.node().minIntrinsicWidth(theme);
            result[c] = std::max(result[c], width + row.padding.horizontal());
        }
    }
    m_intrinsic->narrowest = std::move(result);
    return *m_intrinsic->narrowest;
}

std::vector<double> PdfTableNode::columnWidths(const PdfTheme &theme, double maxWidth) const
{
    const std::vector<double> &widest = intrinsic(theme).widest;
    std::vector<double> widths(m_columns, 0.0);
    std::vector<size_t> natural;
    double fixed = 0;
    double totalFlex = 0;
    for (size_t c = 0; c < m_columns; ++c) {
        const PdfColumnWidth setting = c < m_table.columnWidths.size() ? m_table.columnWidths[c] : m_table.defaultColumnWidth;
        switch (setting.kind) {
        case PdfColumnWidth::Kind::Fixed:
            widths[c] = setting.value;
            fixed += setting.value;
            break;
        case PdfColumnWidth::Kind::Relative:
            if (maxWidth < PdfConstraints::unbounded) {
                totalFlex += setting.value;
                break;
            }
            [[fallthrough]]; // nothing to share: as wide as the content
        case PdfColumnWidth::Kind::Natural:
            widths[c] = widest[c];
            natural.push_back(c);
            break;
        }
    }
    if (maxWidth >= PdfConstraints::unbounded)
        return widths;

    const double room = std::max(0.0, maxWidth - fixed);
    double naturalSum = 0;
    for (const size_t c : natural)
        naturalSum += widths[c];

    if (naturalSum > room + pdfLayoutTolerance) {
        // Too wide: shrink toward the longest words, the columns with the most to give first.
        const std::vector<double> &least = narrowest(theme);
        double leastSum = 0;
        double slack = 0;
        for (const size_t c : natural) {
            leastSum += least[c];
            slack += widths[c] - least[c];
        }
        for (const size_t c : natural) {
            if (leastSum >= room)
                widths[c] = leastSum > 0 ? least[c] * room / leastSum : 0;
            else
                widths[c] = least[c] + (slack > 0 ? (widths[c] - least[c]) * (room - leastSum) / slack : 0);
        }
        naturalSum = std::min(naturalSum, room);
    }

    if (totalFlex > 0) {
        const double free = std::max(0.0, room - naturalSum);
        for (size_t c = 0; c < m_columns; ++c) {
            const PdfColumnWidth setting = c < m_table.columnWidths.size() ? m_table.columnWidths[c] : m_table.defaultColumnWidth;
            if (setting.kind == PdfColumnWidth::Kind::Relative)
                widths[c] = free * setting.value / totalFlex;
        }
    } else if (m_table.fullWidth && naturalSum < room && !natural.empty()) {
        // Spread the spare width over the natural columns in proportion to their widths.
        const double spare = room - naturalSum;
        for (const size_t c : natural)
            widths[c] += naturalSum > 0 ? spare * widths[c] / naturalSum : spare / double(natural.size());
    }
    return widths;
}

PdfConstraints PdfTableNode::cellConstraints(const PdfTheme &theme, const Layout &layout, size_t row, size_t column) const
{
    // A cell never offers less than its content's longest word, so a word or number is never
    // broken between characters; what the column cannot show is cut off at the cell's edge.
    const double inner = layout.columnWidth[column] - m_table.rows[row].padding.horizontal();
    if (layout.columnWidth[column] + pdfLayoutTolerance >= intrinsic(theme).widest[column])
        return PdfConstraints::loose(inner); // the column is as wide as its widest content
    return PdfConstraints::loose(std::max(inner, m_table.rows[row].cells[column].content.node().minIntrinsicWidth(theme)));
}

const PdfTableNode::Layout &PdfTableNode::computeLayout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    if (const Layout *cached = m_cache.find(theme.serial(), constraints))
        return *cached;
    Layout layout;
    layout.columnWidth = columnWidths(theme, constraints.maxWidth);
    double left = 0;
    for (const double width : layout.columnWidth) {
        layout.columnLeft.push_back(left);
        left += width;
    }
    layout.rowHeight.reserve(m_table.rows.size());
    for (size_t r = 0; r < m_table.rows.size(); ++r) {
        const PdfTableRow &row = m_table.rows[r];
        double height = 0;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const PdfElement &content = row.cells[c].content;
            if (!content.isEmpty())
                height = std::max(height, content.node().layout(theme, cellConstraints(theme, layout, r, c)).height());
        }
        layout.rowHeight.push_back(height + row.padding.vertical());
    }
    layout.size = constraints.constrain({left, totalOf(layout.rowHeight)});
    return m_cache.store(theme.serial(), constraints, std::move(layout));
}

QSizeF PdfTableNode::layout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    return computeLayout(theme, constraints).size;
}

double PdfTableNode::minIntrinsicWidth(const PdfTheme &theme) const
{
    return totalOf(narrowest(theme));
}

double PdfTableNode::maxIntrinsicWidth(const PdfTheme &theme) const
{
    return totalOf(columnWidths(theme, PdfConstraints::unbounded));
}

void PdfTableNode::paintRow(PdfPainter &painter, const Layout &layout, size_t r, const QPointF &origin) const
{
    const PdfTableRow &row = m_table.rows[r];
    const double width = layout.columnLeft.empty() ? 0 : layout.columnLeft.back() + layout.columnWidth.back();
    const double height = layout.rowHeight[r];
    if (row.fill)
        painter.fillRect({origin.x(), origin.y(), width, height}, *row.fill);
    for (size_t c = 0; c < row.cells.size(); ++c) {
        const PdfTableCell &cell = row.cells[c];
        if (cell.content.isEmpty())
            continue;
        QRectF inner(origin.x() + layout.columnLeft[c] + row.padding.left, origin.y() + row.padding.top,
                     layout.columnWidth[c] - row.padding.horizontal(), height - row.padding.vertical());
        const PdfConstraints constraints = cellConstraints(painter.theme(), layout, r, c);
        const QSizeF size = cell.content.node().layout(painter.theme(), constraints);
        const bool overflows = size.width() > inner.width() + pdfLayoutTolerance;
        if (overflows) {
            // Content wider than its cell starts at the cell's leading edge, as a browser sets it.
            painter.pushClip({origin.x() + layout.columnLeft[c], origin.y(), layout.columnWidth[c], height});
            inner.setWidth(size.width());
        }
        cell.content.node().paint(painter, cell.alignment.place(size, inner), constraints);
        if (overflows)
            painter.popClip();
    }
}

void PdfTableNode::paintBorder(PdfPainter &painter, const Layout &layout, const QRectF &rect,
                               const std::vector<double> &rowTops) const
{
    const PdfTableBorder &border = m_table.border;
    const auto horizontal = [&painter, &rect](double y, const PdfBorderSide &side) {
        painter.fillRect({rect.left(), y, rect.width(), side.width}, side.color);
    };
    const auto vertical = [&painter, &rect](double x, const PdfBorderSide &side) {
        painter.fillRect({x, rect.top(), side.width, rect.height()}, side.color);
    };
    if (!border.horizontalInside.isNone()) {
        for (size_t i = 1; i < rowTops.size(); ++i)
            horizontal(rowTops[i] - border.horizontalInside.width / 2, border.horizontalInside);
    }
    if (!border.verticalInside.isNone()) {
        for (size_t c = 1; c < layout.columnLeft.size(); ++c)
            vertical(rect.left() + layout.columnLeft[c] - border.verticalInside.width / 2, border.verticalInside);
    }
    if (!border.top.isNone())
        horizontal(rect.top(), border.top);
    if (!border.bottom.isNone())
        horizontal(rect.bottom() - border.bottom.width, border.bottom);
    if (!border.left.isNone())
        vertical(rect.left(), border.left);
    if (!border.right.isNone())
        vertical(rect.right() - border.right.width, border.right);
}

void PdfTableNode::paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const
{
    const Layout &layout = computeLayout(painter.theme(), constraints);
    std::vector<double> rowTops;
    double y = origin.y();
    for (size_t r = 0; r < m_table.rows.size(); ++r) {
        rowTops.push_back(y);
        paintRow(painter, layout, r, {origin.x(), y});
        y += layout.rowHeight[r];
    }
    if (!m_table.rows.empty())
        paintBorder(painter, layout, QRectF(origin, layout.size), rowTops);
}

void PdfTableNode::paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const
{
    if (m_table.rows.empty())
        return;
    const Layout &layout = computeLayout(cursor.theme(), constraints);
    const double width = layout.size.width();

    // The part of the table on the current page: where its rows start.
    std::vector<double> rowTops;
    const auto placeRow = [&](size_t r, bool allowBreak) {
        const QPointF at = cursor.place(x, {width, layout.rowHeight[r]}, [this, constraints, r](PdfPainter &painter, const QPointF &origin) {
            paintRow(painter, computeLayout(painter.theme(), constraints), r, origin);
        }, allowBreak);
        rowTops.push_back(at.y());
    };
    const auto startPart = [&] {
        rowTops.clear();
        for (size_t r = 0; r < m_headerRows; ++r)
            placeRow(r, false);
    };
    const auto endPart = [&] {
        if (rowTops.empty())
            return;
        // A row taller than the page is cut off at its foot; so are the lines.
        const double bottom = std::min(cursor.y(), cursor.y() + cursor.remaining());
        const QRectF rect(x, rowTops.front(), width, bottom - rowTops.front());
        cursor.draw([this, constraints, rect, tops = rowTops](PdfPainter &painter) {
            paintBorder(painter, computeLayout(painter.theme(), constraints), rect, tops);
        });
    };

    double headerHeight = 0;
    for (size_t r = 0; r < m_headerRows; ++r)
        headerHeight += layout.rowHeight[r];
    const double firstBody = m_headerRows < m_table.rows.size() ? layout.rowHeight[m_headerRows] : 0;
    // The header never stands alone at the foot of a page.
    if (headerHeight + firstBody > cursor.remaining() + pdfLayoutTolerance && !cursor.atPageTop())
        cursor.newPage();
    startPart();
    for (size_t r = m_headerRows; r < m_table.rows.size(); ++r) {
        const bool bodyOnPage = rowTops.size() > m_headerRows;
        if (layout.rowHeight[r] > cursor.remaining() + pdfLayoutTolerance && (bodyOnPage || !cursor.atPageTop())) {
            if (bodyOnPage || rowTops.empty()) {
                endPart();
                cursor.newPage();
                startPart();
            }
        }
        placeRow(r, false);
    }
    endPart();
}
