#pragma once

#include "platform/pdf/pdf_box_style.h"
#include "platform/pdf/pdf_element.h"
#include "platform/pdf/pdf_node.h"

// A box around an optional child; see PdfBoxStyle.
class PdfBoxNode : public PdfNode {
public:
    PdfBoxNode(PdfBoxStyle style, PdfElement child);

    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const override;
    void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const override;
    double minIntrinsicWidth(const PdfTheme &theme) const override;
    double maxIntrinsicWidth(const PdfTheme &theme) const override;

private:
    // The constraints of the box itself (margin taken off) and of its child.
    PdfConstraints boxConstraints(const PdfConstraints &constraints) const;
    PdfConstraints childConstraints(const PdfConstraints &box) const;
    double intrinsicWidth(const PdfTheme &theme, bool minimum) const;
    void paintBorder(PdfPainter &painter, const QRectF &rect) const;

    PdfBoxStyle m_style;
    PdfElement m_child;
};
