#include "platform/pdf/pdf_flex_node.h"

#include "platform/pdf/pdf_page_cursor.h"
#include "platform/pdf/pdf_painter.h"
#include "platform/pdf/pdf_theme.h"

#include <algorithm>

PdfFlexNode::PdfFlexNode(Direction direction, std::vector<PdfElement> children, PdfFlexOptions options)
    : m_direction(direction)
    , m_options(options)
{
    for (PdfElement &child : children) {
        if (!child.isEmpty())
            m_children.push_back(std::move(child));
    }
}

const PdfFlexNode::Layout &PdfFlexNode::computeLayout(const PdfTheme &theme, const PdfConstraints &c) const
{
    if (const Layout *cached = m_cache.find(theme.serial(), c))
        return *cached;

    const bool row = m_direction == Direction::Row;
    const auto mainOf = [row](const QSizeF &s) { return row ? s.width() : s.height(); };
    const auto crossOf = [row](const QSizeF &s) { return row ? s.height() : s.width(); };
    const auto make = [row](double minMain, double maxMain, double minCross, double maxCross) {
        return row ? PdfConstraints{minMain, maxMain, minCross, maxCross}
                   : PdfConstraints{minCross, maxCross, minMain, maxMain};
    };
    const double maxMain = row ? c.maxWidth : c.maxHeight;
    const double maxCross = row ? c.maxHeight : c.maxWidth;
    const bool mainBounded = maxMain < PdfConstraints::unbounded;
    const bool stretch = m_options.crossAxis == PdfCrossAxis::Stretch;
    const bool crossBounded = maxCross < PdfConstraints::unbounded;
    const double minCross = stretch && crossBounded ? maxCross : 0;

    const size_t n = m_children.size();
    std::vector<QSizeF> sizes(n);
    std::vector<PdfConstraints> constraints(n);
    double used = m_options.spacing * double(n > 0 ? n - 1 : 0);
    double totalFlex = 0;
    for (size_t i = 0; i < n; ++i) {
        const PdfNode &child = m_children[i].node();
        if (const auto gap = child.gap()) {
            sizes[i] = row ? QSizeF(*gap, 0) : QSizeF(0, *gap);
            used += *gap;
        } else if (child.flex() > 0 && mainBounded) {
            totalFlex += child.flex();
        } else {
            constraints[i] = make(0, std::max(0.0, maxMain - used), minCross, maxCross);
            sizes[i] = child.layout(theme, constraints[i]);
            used += mainOf(sizes[i]);
        }
    }
    if (totalFlex > 0) {
        const double free = std::max(0.0, maxMain - used);
        for (size_t i = 0; i < n; ++i) {
            const PdfNode &child = m_children[i].node();
            if (child.gap() || child.flex() <= 0)
                continue;
            const double share = free * child.flex() / totalFlex;
            constraints[i] = make(share, share, minCross, maxCross);
            sizes[i] = child.layout(theme, constraints[i]);
            used += mainOf(sizes[i]);
        }
    }

    const bool fill = mainBounded && (totalFlex > 0 || m_options.mainAxis != PdfMainAxis::Start);
    double crossSize = stretch && crossBounded ? maxCross : 0;
    for (const QSizeF &size : sizes)
        crossSize = std::max(crossSize, crossOf(size));
    const double mainSize = fill ? maxMain : used;
    Layout layout;
    layout.size = c.constrain(row ? QSizeF(mainSize, crossSize) : QSizeF(crossSize, mainSize));
    crossSize = crossOf(layout.size);

    if (stretch && !crossBounded) {
        // Only now is the cross size known: lay the children out again at that size.
        for (size_t i = 0; i < n; ++i) {
            if (m_children[i].node().gap())
                continue;
            PdfConstraints &cc = constraints[i];
            cc = row ? PdfConstraints{cc.minWidth, cc.maxWidth, crossSize, crossSize}
                     : PdfConstraints{crossSize, crossSize, cc.minHeight, cc.maxHeight};
            sizes[i] = m_children[i].node().layout(theme, cc);
        }
    }

    const double free = std::max(0.0, mainOf(layout.size) - used);
    double leading = 0;
    double between = m_options.spacing;
    switch (m_options.mainAxis) {
    case PdfMainAxis::Start:
        break;
    case PdfMainAxis::Center:
        leading = free / 2;
        break;
    case PdfMainAxis::End:
        leading = free;
        break;
    case PdfMainAxis::SpaceBetween:
        between += n > 1 ? free / double(n - 1) : 0;
        break;
    case PdfMainAxis::SpaceAround:
        leading = n > 0 ? free / double(n) / 2 : 0;
        between += n > 0 ? free / double(n) : 0;
        break;
    case PdfMainAxis::SpaceEvenly:
        leading = free / double(n + 1);
        between += free / double(n + 1);
        break;
    }

    double position = leading;
    for (size_t i = 0; i < n; ++i) {
        double crossOffset = 0;
        if (m_options.crossAxis == PdfCrossAxis::Center)
            crossOffset = (crossSize - crossOf(sizes[i])) / 2;
        else if (m_options.crossAxis == PdfCrossAxis::End)
            crossOffset = crossSize - crossOf(sizes[i]);
        const QPointF offset = row ? QPointF(position, crossOffset) : QPointF(crossOffset, position);
        layout.children.push_back({offset, constraints[i]});
        position += mainOf(sizes[i]) + between;
    }
    return m_cache.store(theme.serial(), c, std::move(layout));
}

QSizeF PdfFlexNode::layout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    return computeLayout(theme, constraints).size;
}

void PdfFlexNode::paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const
{
    const std::vector<Placement> &children = computeLayout(painter.theme(), constraints).children;
    for (size_t i = 0; i < m_children.size(); ++i) {
        const PdfNode &child = m_children[i].node();
        if (!child.gap())
            child.paint(painter, origin + children[i].offset, children[i].constraints);
    }
}

double PdfFlexNode::intrinsicWidth(const PdfTheme &theme, bool minimum) const
{
    double result = 0;
    for (const PdfElement &element : m_children) {
        const PdfNode &child = element.node();
        double width = 0;
        if (const auto gap = child.gap())
            width = m_direction == Direction::Row ? *gap : 0;
        else
            width = minimum ? child.minIntrinsicWidth(theme) : child.maxIntrinsicWidth(theme);
        result = m_direction == Direction::Row ? result + width : std::max(result, width);
    }
    if (m_direction == Direction::Row && m_children.size() > 1)
        result += m_options.spacing * double(m_children.size() - 1);
    return result;
}

double PdfFlexNode::minIntrinsicWidth(const PdfTheme &theme) const
{
    return intrinsicWidth(theme, true);
}

double PdfFlexNode::maxIntrinsicWidth(const PdfTheme &theme) const
{
    return intrinsicWidth(theme, false);
}

void PdfFlexNode::paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const
{
    if (m_direction == Direction::Row) {
        PdfNode::paginate(cursor, x, constraints);
        return;
    }
    // A column in a page flow has no height to share or align in: its children follow one
    // another from the top, each free to continue on the next page.
    const double width = constraints.maxWidth;
    const PdfConstraints childConstraints = m_options.crossAxis == PdfCrossAxis::Stretch
        ? PdfConstraints{width, width, 0, PdfConstraints::unbounded}
        : PdfConstraints::loose(width);
    bool first = true;
    for (const PdfElement &element : m_children) {
        if (!first)
            cursor.skip(m_options.spacing);
        first = false;
        const PdfNode &child = element.node();
        if (const auto gap = child.gap()) {
            cursor.skip(*gap);
            continue;
        }
        double offset = 0;
        if (m_options.crossAxis == PdfCrossAxis::Center || m_options.crossAxis == PdfCrossAxis::End) {
            const double free = width - child.layout(cursor.theme(), childConstraints).width();
            offset = m_options.crossAxis == PdfCrossAxis::Center ? free / 2 : free;
        }
        child.paginate(cursor, x + offset, childConstraints);
    }
}
