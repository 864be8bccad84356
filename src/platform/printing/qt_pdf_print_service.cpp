#include "platform/printing/qt_pdf_print_service.h"

#include "platform/pdf/pdf_error.h"
#include "platform/printing/pdf_page_printer.h"
#include "platform/printing/pdf_rasterizer.h"
#include "platform/ui/guarded_dialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

PrinterRef refFor(const QPrinterInfo &info)
{
    const QString name = info.description().isEmpty() ? info.printerName() : info.description();
    return {info.printerName(), name, info.state() != QPrinter::Error, info.isDefault()};
}

} // namespace

PrintCapabilities QtPdfPrintService::capabilities() const
{
    return {true, true, !QPrinterInfo::availablePrinterNames().isEmpty()};
}

QList<PrinterRef> QtPdfPrintService::printers() const
{
    QList<PrinterRef> result;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        result.append(refFor(info));
    return result;
}

std::optional<PrinterRef> QtPdfPrintService::pickPrinter(QWidget *parent)
{
    QPrinter printer;
    GuardedDialog<QPrintDialog> dialog(parent,
                                       [&printer](QWidget *window) { return new QPrintDialog(&printer, window); });
    dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (!dialog.exec())
        return std::nullopt;
    // Output to a file is not a printer that direct printing could use later.
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    if (printer.outputFormat() != QPrinter::NativeFormat || info.isNull())
        return std::nullopt;
    return refFor(info);
}

bool QtPdfPrintService::printDirect(const PrinterRef &printer, const QString &jobName, const PdfPageFormat &paper,
                                    PrintColor color, const QByteArray &pdf)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.url);
    if (info.isNull())
        return false;
    QPrinter target(info, QPrinter::HighResolution);
    target.setDocName(jobName);
    // The driver's own size of the same name where there is one (A4, Letter…).
    const QSizeF portrait(std::min(paper.width, paper.height), std::max(paper.width, paper.height));
    target.setPageSize(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    target.setPageOrientation(paper.width > paper.height ? QPageLayout::Landscape : QPageLayout::Portrait);
    return PdfPagePrinter::print(target, pdf, color);
}

bool QtPdfPrintService::printWithDialog(QWidget *parent, const QString &jobName, const QByteArray &pdf)
{
    const int pages = PdfRasterizer(pdf).pageCount();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    GuardedDialog<QPrintDialog> dialog(parent,
                                       [&printer](QWidget *window) { return new QPrintDialog(&printer, window); });
    dialog->setMinMax(1, pages);
    if (!dialog.exec())
        return false;
    // A refusal after the user said "Print" must not look like a cancelled dialog.
    if (!PdfPagePrinter::print(printer, pdf, printer.colorMode() == QPrinter::GrayScale ? PrintColor::Grayscale : PrintColor::Color))
        throw PdfError(QStringLiteral("The printer did not accept the job."));
    return true;
}
