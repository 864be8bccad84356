#pragma once

#include "platform/pdf/pdf_page_format.h"
#include "platform/printing/print_capabilities.h"
#include "platform/printing/print_color.h"
#include "platform/printing/printer_ref.h"

#include <QByteArray>
#include <QList>

#include <optional>

class QWidget;

// Printing PDF documents: the printers of the computer, the platform's printer chooser and print
// dialog, and printing straight to a known printer.
class PdfPrintService {
public:
    virtual ~PdfPrintService() = default;

    virtual PrintCapabilities capabilities() const = 0;
    virtual QList<PrinterRef> printers() const = 0;

    // The platform's printer chooser; nothing when the user cancels.
    virtual std::optional<PrinterRef> pickPrinter(QWidget *parent) = 0;

    // Prints without a dialog, ignoring the printer's own settings: on paper of the format's
    // size, in colour or greyscale, under jobName. True once the job has started; false when the
    // printer is unknown or refuses the job. Raises PdfError when pdf cannot be read.
    virtual bool printDirect(const PrinterRef &printer, const QString &jobName, const PdfPageFormat &paper,
                             PrintColor color, const QByteArray &pdf) = 0;

    // The platform's print dialog for the document. True once printed; false when the user
    // cancels. Raises PdfError when pdf cannot be read or the printer refuses the job.
    virtual bool printWithDialog(QWidget *parent, const QString &jobName, const QByteArray &pdf) = 0;
};
