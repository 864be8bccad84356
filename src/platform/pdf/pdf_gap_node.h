#pragma once

#include "platform/pdf/pdf_node.h"

// Fixed empty space along a row's or column's main axis; on its own, vertical space.
class PdfGapNode : public PdfNode {
public:
    explicit PdfGapNode(double size);

    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const override;
    void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const override;
    double maxIntrinsicWidth(const PdfTheme &theme) const override;
    void paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const override;
    std::optional<double> gap() const override { return m_size; }

private:
    double m_size;
};
