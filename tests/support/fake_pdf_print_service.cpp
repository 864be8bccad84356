#include "support/fake_pdf_print_service.h"

#include "platform/pdf/pdf_error.h"

PrintCapabilities FakePdfPrintService::capabilities() const
{
    return capabilitiesToReport;
}

QList<PrinterRef> FakePdfPrintService::printers() const
{
    return printerList;
}

std::optional<PrinterRef> FakePdfPrintService::pickPrinter(QWidget *)
{
    ++pickCount;
    if (whilePicking)
        whilePicking();
    if (!pickFailure.isEmpty())
        throw PdfError(pickFailure);
    return pickedPrinter;
}

bool FakePdfPrintService::printDirect(const PrinterRef &printer, const QString &jobName, const PdfPageFormat &paper,
                                      PrintColor color, const QByteArray &pdf)
{
    if (!printFailure.isEmpty())
        throw PdfError(printFailure);
    directPrints.append({printer, jobName, paper, color, pdf});
    return printResult;
}

bool FakePdfPrintService::printWithDialog(QWidget *, const QString &jobName, const QByteArray &pdf)
{
    if (!printFailure.isEmpty())
        throw PdfError(printFailure);
    dialogPrints.append({jobName, pdf});
    return printResult;
}
