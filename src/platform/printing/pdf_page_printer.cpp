#include "platform/printing/pdf_page_printer.h"

#include "platform/printing/pdf_rasterizer.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

// Enough for sharp text on paper without holding a huge image per page.
constexpr double maxRasterDpi = 300;

} // namespace

bool PdfPagePrinter::print(QPrinter &printer, const QByteArray &pdf, PrintColor color)
{
    const PdfRasterizer rasterizer(pdf);
    int first = 0;
    int last = rasterizer.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        last = std::clamp(printer.toPage() - 1, first, last);
    }
    const bool grayscale = color == PrintColor::Grayscale;
    printer.setColorMode(grayscale ? QPrinter::GrayScale : QPrinter::Color);
    printer.setFullPage(true);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dpi = std::min(maxRasterDpi, double(printer.resolution()));
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage()) {
            painter.end();
            return false;
        }
        QImage image = rasterizer.renderPage(page, dpi);
        if (grayscale)
            image = image.convertToFormat(QImage::Format_Grayscale8);
        const QSizeF fitted = QSizeF(image.size()).scaled(paper.size(), Qt::KeepAspectRatio);
        const QRectF target(paper.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }
    return painter.end();
}
