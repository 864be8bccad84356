#pragma once

#include "platform/pdf/pdf_alignment.h"
#include "platform/pdf/pdf_element.h"
#include "platform/pdf/pdf_node.h"

// Takes all the room it is allowed (in a page flow: the full width, the child's height) and
// places its child in it.
class PdfAlignNode : public PdfNode {
public:
    PdfAlignNode(PdfAlignment alignment, PdfElement child);

    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const override;
    void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const override;
    double minIntrinsicWidth(const PdfTheme &theme) const override;
    double maxIntrinsicWidth(const PdfTheme &theme) const override;

private:
    PdfAlignment m_alignment;
    PdfElement m_child;
};
