#pragma once

#include "platform/pdf/pdf_image_options.h"
#include "platform/pdf/pdf_node.h"

#include <QImage>

// A PNG or JPEG picture.
class PdfImageNode : public PdfNode {
public:
    // Raises PdfError when bytes are not a readable image.
    PdfImageNode(const QByteArray &bytes, PdfImageOptions options);

    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const override;
    void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const override;

private:
    QImage m_image;
    PdfImageOptions m_options;
};
