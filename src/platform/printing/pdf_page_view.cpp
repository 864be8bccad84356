#include "platform/printing/pdf_page_view.h"

#include <QBuffer>
#include <QPdfDocument>

PdfPageView::PdfPageView()
    : QPdfView(nullptr)
    , m_document(new QPdfDocument(this))
{
    setObjectName(QStringLiteral("pages"));
    setPageMode(QPdfView::PageMode::MultiPage);
    setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

PdfPageView::~PdfPageView()
{
    // The document, a child, closes after the view's own destructor and tells its listeners:
    // the view must no longer be one of them.
    setDocument(nullptr);
}

bool PdfPageView::load(const QByteArray &pdf)
{
    // The buffer ends with the document, after the document has closed.
    auto *buffer = new QBuffer(m_document);
    buffer->setData(pdf);
    buffer->open(QIODevice::ReadOnly);
    m_document->load(buffer);
    if (m_document->status() != QPdfDocument::Status::Ready)
        return false;
    setDocument(m_document);
    return true;
}
