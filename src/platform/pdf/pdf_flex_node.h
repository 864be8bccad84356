#pragma once

#include "platform/pdf/pdf_element.h"
#include "platform/pdf/pdf_flex_options.h"
#include "platform/pdf/pdf_layout_cache.h"
#include "platform/pdf/pdf_node.h"

#include <vector>

// A row or a column. Fixed children are measured first, in order, each with the length that
// is left; flexible children then share the free length by their flex. A column in a page
// flow continues on the next page between its children.
class PdfFlexNode : public PdfNode {
public:
    enum class Direction { Row, Column };

    PdfFlexNode(Direction direction, std::vector<PdfElement> children, PdfFlexOptions options);

    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const override;
    void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const override;
    double minIntrinsicWidth(const PdfTheme &theme) const override;
    double maxIntrinsicWidth(const PdfTheme &theme) const override;
    void paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const override;

private:
    struct Placement {
        QPointF offset;
        PdfConstraints constraints;
    };
    struct Layout {
        QSizeF size;
        std::vector<Placement> children;
    };

    const Layout &computeLayout(const PdfTheme &theme, const PdfConstraints &constraints) const;
    double intrinsicWidth(const PdfTheme &theme, bool minimum) const;

    Direction m_direction;
    std::vector<PdfElement> m_children;
    PdfFlexOptions m_options;
    mutable PdfLayoutCache<Layout> m_cache;
};
