#pragma once

#include "platform/pdf/pdf_node.h"

#include <QColor>

// A horizontal line across the whole width it is given.
class PdfRuleNode : public PdfNode {
public:
    PdfRuleNode(double thickness, QColor color);

    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const override;
    void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const override;
    double maxIntrinsicWidth(const PdfTheme &theme) const override;

private:
    double m_thickness;
    QColor m_color;
};
