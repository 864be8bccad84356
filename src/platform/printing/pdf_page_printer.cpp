#include "platform/printing/pdf_page_printer.h"

#include "platform/printing/pdf_rasterizer.h"

#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace {

// Enough for sharp text on paper without holding a huge image per page.
constexpr double maxRasterDpi = 300;

} // namespace

bool PdfPagePrinter::print(QPrinter &printer, const QByteArray &pdf, PrintColor color)
{
    const PdfRasterizer rasterizer(pdf);
    // A range may have gaps ("1,3-4"): ask it about every page, not just its first and last.
    const QPageRanges ranges = printer.pageRanges();
    const bool ranged = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    std::vector<int> chosen;
    for (int page = 0; page < rasterizer.pageCount(); ++page) {
        if (!ranged || ranges.contains(page + 1))
            chosen.push_back(page);
    }
    if (chosen.empty())
        return false;
    const bool grayscale = color == PrintColor::Grayscale;
    printer.setColorMode(grayscale ? QPrinter::GrayScale : QPrinter::Color);
    // The painter starts at the printable area's corner: a page fitted to the whole sheet would
    // lose its edges where the printer cannot print.
    printer.setFullPage(false);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dpi = std::min(maxRasterDpi, double(printer.resolution()));
    const QRectF printable(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    for (const int page : chosen) {
        if (page != chosen.front() && !printer.newPage()) {
            painter.end();
            return false;
        }
        // One page in memory at a time.
        QImage image = rasterizer.renderPage(page, dpi);
        if (grayscale)
            image = image.convertToFormat(QImage::Format_Grayscale8);
        const QSizeF fitted = QSizeF(image.size()).scaled(printable.size(), Qt::KeepAspectRatio);
        const QRectF target(printable.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }
    return painter.end();
}
