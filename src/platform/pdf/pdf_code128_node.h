#pragma once

#include "platform/pdf/code128_symbol.h"
#include "platform/pdf/pdf_node.h"

#include <QColor>

#include <optional>

// The bars of a Code 128 symbol, without text: as wide as the space it is given (one point per
// module where the width is open) and height points high (50 when open and unbounded).
class PdfCode128Node : public PdfNode {
public:
    PdfCode128Node(Code128Symbol symbol, std::optional<double> height, QColor color);

    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const override;
    void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const override;
    double maxIntrinsicWidth(const PdfTheme &theme) const override;

private:
    Code128Symbol m_symbol;
    std::optional<double> m_height;
    QColor m_color;
};
