#pragma once

#include "platform/pdf/pdf_element.h"
#include "platform/pdf/pdf_node.h"

// A child of a row or column that takes its share of the free length, by flex.
class PdfExpandedNode : public PdfNode {
public:
    PdfExpandedNode(PdfElement child, double flex);

    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const override;
    void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const override;
    double minIntrinsicWidth(const PdfTheme &theme) const override;
    double maxIntrinsicWidth(const PdfTheme &theme) const override;
    void paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const override;
    double flex() const override { return m_flex; }

private:
    PdfElement m_child;
    double m_flex;
};
