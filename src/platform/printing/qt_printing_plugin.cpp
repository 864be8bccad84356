#include "platform/printing/qt_printing_plugin.h"

#include "platform/printing/pdf_page_view.h"
#include "platform/printing/pdf_rasterizer.h"
#include "platform/printing/qt_pdf_print_service.h"

std::unique_ptr<PdfPrintService> QtPrintingPlugin::createPrintService()
{
    return std::make_unique<QtPdfPrintService>();
}

QWidget *QtPrintingPlugin::createPageView(const QByteArray &pdf)
{
    auto view = std::make_unique<PdfPageView>();
    if (!view->load(pdf))
        return nullptr;
    return view.release();
}

QByteArray QtPrintingPlugin::firstPageAsPng(const QByteArray &pdf, double dpi)
{
    const PdfRasterizer rasterizer(pdf);
    return PdfRasterizer::encodePng(rasterizer.renderPage(0, dpi));
}

#include "moc_qt_printing_plugin.cpp"
