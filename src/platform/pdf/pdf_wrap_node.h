#pragma once

#include "platform/pdf/pdf_element.h"
#include "platform/pdf/pdf_layout_cache.h"
#include "platform/pdf/pdf_node.h"
#include "platform/pdf/pdf_wrap_options.h"

#include <vector>

// Items left to right in rows, rows top to bottom; an item that does not fit in the current
// row starts the next one. In a page flow, a row that does not fit starts the next page.
class PdfWrapNode : public PdfNode {
public:
    PdfWrapNode(std::vector<PdfElement> children, PdfWrapOptions options);

    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const override;
    void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const override;
    double minIntrinsicWidth(const PdfTheme &theme) const override;
    double maxIntrinsicWidth(const PdfTheme &theme) const override;
    void paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const override;

private:
    struct Row {
        double top;
        double width;
        double height;
        size_t first;
        size_t end;
    };
    struct Layout {
        QSizeF size;
        PdfConstraints childConstraints;
        std::vector<double> x; // each item's left edge in its row
        std::vector<Row> rows;
    };

    const Layout &computeLayout(const PdfTheme &theme, const PdfConstraints &constraints) const;
    void paintRow(PdfPainter &painter, const Layout &layout, const Row &row, const QPointF &rowOrigin) const;

    std::vector<PdfElement> m_children;
    PdfWrapOptions m_options;
    mutable PdfLayoutCache<Layout> m_cache;
};
