#include "platform/pdf/pdf_image_node.h"

#include "platform/pdf/pdf_error.h"
#include "platform/pdf/pdf_painter.h"

#include <algorithm>

PdfImageNode::PdfImageNode(const QByteArray &bytes, PdfImageOptions options)
    : m_image(QImage::fromData(bytes))
    , m_options(options)
{
    if (m_image.isNull())
        throw PdfError(QStringLiteral("The image could not be read."));
}

QSizeF PdfImageNode::layout(const PdfTheme &, const PdfConstraints &constraints) const
{
    const double ratio = double(m_image.width()) / double(m_image.height());
    // A negative size (computed from data) would scale the picture to an infinite height and
    // push everything after it off the pages; no size at all is the nearest sense it makes.
    const auto given = [](const std::optional<double> &value) { return std::max(0.0, value.value_or(0)); };
    double width = 0;
    double height = 0;
    if (m_options.width && m_options.height) {
        width = given(m_options.width);
        height = given(m_options.height);
    } else if (m_options.width) {
        width = given(m_options.width);
        height = width / ratio;
    } else if (m_options.height) {
        height = given(m_options.height);
        width = height * ratio;
    } else {
        const double dpiX = m_image.dotsPerMeterX() > 0 ? m_image.dotsPerMeterX() * 0.0254 : 72;
        const double dpiY = m_image.dotsPerMeterY() > 0 ? m_image.dotsPerMeterY() * 0.0254 : 72;
        width = m_image.width() * 72 / dpiX;
        height = m_image.height() * 72 / dpiY;
    }
    // Shrink to the space, keeping the proportions.
    const double scale = std::min({1.0, constraints.maxWidth / width, constraints.maxHeight / height});
    return constraints.constrain({width * scale, height * scale});
}

void PdfImageNode::paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const
{
    const QRectF box(origin, layout(painter.theme(), constraints));
    const QSizeF imageSize = m_image.size();
    QRectF target = box;
    QRectF source(QPointF(0, 0), imageSize);
    if (m_options.fit == PdfImageFit::Contain) {
        const QSizeF fitted = imageSize.scaled(box.size(), Qt::KeepAspectRatio);
        target = QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    } else if (m_options.fit == PdfImageFit::Cover) {
        const QSizeF shown = box.size().scaled(imageSize, Qt::KeepAspectRatio);
        source = QRectF(QPointF((imageSize.width() - shown.width()) / 2, (imageSize.height() - shown.height()) / 2),
                        shown);
    }
    painter.drawImage(target, m_image, source);
}
