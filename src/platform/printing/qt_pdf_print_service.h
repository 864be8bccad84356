#pragma once

#include "platform/printing/pdf_print_service.h"

// The print service over Qt Print Support: printers from QPrinterInfo, QPrintDialog for the
// chooser and the print dialog, pages rasterised for the printer.
class QtPdfPrintService : public PdfPrintService {
public:
    PrintCapabilities capabilities() const override;
    QList<PrinterRef> printers() const override;
    std::optional<PrinterRef> pickPrinter(QWidget *parent) override;
    bool printDirect(const PrinterRef &printer, const QString &jobName, const PdfPageFormat &paper, PrintColor color,
                     const QByteArray &pdf) override;
    bool printWithDialog(QWidget *parent, const QString &jobName, const QByteArray &pdf) override;
};
