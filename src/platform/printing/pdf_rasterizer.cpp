#include "platform/printing/pdf_rasterizer.h"

#include "platform/pdf/pdf_error.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>

PdfRasterizer::PdfRasterizer(QByteArray pdf)
    : m_pdf(std::move(pdf))
    , m_buffer(std::make_unique<QBuffer>(&m_pdf))
    , m_document(std::make_unique<QPdfDocument>())
{
    m_buffer->open(QIODevice::ReadOnly);
    m_document->load(m_buffer.get());
    if (m_document->status() != QPdfDocument::Status::Ready || m_document->pageCount() < 1)
        throw PdfError(QStringLiteral("The PDF document could not be read."));
}

PdfRasterizer::~PdfRasterizer()
{
    m_document->close();
}

int PdfRasterizer::pageCount() const
{
    return m_document->pageCount();
}

QImage PdfRasterizer::renderPage(int page, double dpi) const
{
    if (page < 0 || page >= pageCount())
        throw PdfError(QStringLiteral("The PDF document has no page %1.").arg(page + 1));
    const QSize size = (m_document->pagePointSize(page) * dpi / 72).toSize();
    const QImage rendered = m_document->render(page, size);
    if (rendered.isNull())
        throw PdfError(QStringLiteral("Page %1 could not be drawn.").arg(page + 1));
    // Pages come out transparent where nothing is drawn: put them on paper.
    QImage paper(rendered.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, rendered);
    return paper;
}

QList<QImage> PdfRasterizer::renderPages(const QList<int> &pages, double dpi) const
{
    QList<QImage> images;
    for (const int page : pages)
        images.append(renderPage(page, dpi));
    return images;
}

QByteArray PdfRasterizer::encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw PdfError(QStringLiteral("The image could not be encoded as PNG."));
    return bytes;
}
