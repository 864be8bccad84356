#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <memory>

class QBuffer;
class QPdfDocument;

// Pages of a PDF document as images.
class PdfRasterizer {
public:
    // Raises PdfError when pdf is not a readable PDF document.
    explicit PdfRasterizer(QByteArray pdf);
    ~PdfRasterizer();

    int pageCount() const;
    // A page (from 0) at dpi dots per inch, on white paper. Raises PdfError for a page the
    // document does not have or that cannot be drawn.
    QImage renderPage(int page, double dpi) const;
    QList<QImage> renderPages(const QList<int> &pages, double dpi) const;

    // Raises PdfError when the image cannot be encoded.
    static QByteArray encodePng(const QImage &image);

private:
    QByteArray m_pdf;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfDocument> m_document;
};
