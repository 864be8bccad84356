#include "platform/pdf/pdf_image_node.h"

#include "platform/pdf/pdf_error.h"
#include "platform/pdf/pdf_painter.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace {

// Placed pictures need no more pixels than this along either side (a full A4 page at about
// 350 dpi); larger ones are scaled down while they are decoded, which keeps a big logo inside
// Qt's image allocation limit.
constexpr int maxPlacedSide = 4096;
// Decoding time grows with the picture's pixels however small the file is.
constexpr qint64 maxSourcePixels = 100'000'000;

QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxSourcePixels)
        throw PdfError(QStringLiteral("The image is too large (%1 × %2 pixels).").arg(size.width()).arg(size.height()));
    if (size.isValid() && std::max(size.width(), size.height()) > maxPlacedSide)
        reader.setScaledSize(size.scaled(maxPlacedSide, maxPlacedSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        throw PdfError(QStringLiteral("The image could not be read."));
    return image;
}

} // namespace

PdfImageNode::PdfImageNode(const QByteArray &bytes, PdfImageOptions options)
    : m_image(decode(bytes))
    , m_options(options)
{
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
