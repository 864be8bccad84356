#pragma once

#include "platform/pdf/pdf_layout_cache.h"
#include "platform/pdf/pdf_node.h"
#include "platform/pdf/pdf_table.h"

#include <optional>
#include <vector>

// A table; see PdfTable. In a page flow it continues on the next page between two rows and
// shows its header rows again there; the outer edges are drawn around each page's part.
class PdfTableNode : public PdfNode {
public:
    explicit PdfTableNode(PdfTable table);

    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const override;
    void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const override;
    double minIntrinsicWidth(const PdfTheme &theme) const override;
    double maxIntrinsicWidth(const PdfTheme &theme) const override;
    void paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const override;

private:
    struct Intrinsic {
        quint64 theme;
        std::vector<double> widest; // natural width of each column's content, padding included
        std::optional<std::vector<double>> narrowest; // the same at its longest words
    };
    struct Layout {
        QSizeF size;
        std::vector<double> columnLeft;
        std::vector<double> columnWidth;
        std::vector<double> rowHeight;
    };

    const Intrinsic &intrinsic(const PdfTheme &theme) const;
    const std::vector<double> &narrowest(const PdfTheme &theme) const;
    std::vector<double> columnWidths(const PdfTheme &theme, double maxWidth) const;
    const Layout &computeLayout(const PdfTheme &theme, const PdfConstraints &constraints) const;
    PdfConstraints cellConstraints(const PdfTheme &theme, const Layout &layout, size_t row, size_t column) const;
    void paintRow(PdfPainter &painter, const Layout &layout, size_t row, const QPointF &origin) const;
    // The lines of a part of the table from top to bottom, with rows starting at rowTops.
    void paintBorder(PdfPainter &painter, const Layout &layout, const QRectF &rect,
                     const std::vector<double> &rowTops) const;

    PdfTable m_table;
    size_t m_columns = 0;
    size_t m_headerRows = 0;
    mutable std::optional<Intrinsic> m_intrinsic;
    mutable PdfLayoutCache<Layout> m_cache;
};
