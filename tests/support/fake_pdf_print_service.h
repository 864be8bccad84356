#pragma once

#include "platform/printing/pdf_print_service.h"

#include <QList>
#include <QString>

#include <functional>

// Answers print requests as the test sets up and records them.
class FakePdfPrintService : public PdfPrintService {
public:
    PrintCapabilities capabilities() const override;
    QList<PrinterRef> printers() const override;
    std::optional<PrinterRef> pickPrinter(QWidget *parent) override;
    bool printDirect(const PrinterRef &printer, const QString &jobName, const PdfPageFormat &paper, PrintColor color,
                     const QByteArray &pdf) override;
    bool printWithDialog(QWidget *parent, const QString &jobName, const QByteArray &pdf) override;

    struct DirectPrint {
        PrinterRef printer;
        QString jobName;
        PdfPageFormat paper;
        PrintColor color;
        QByteArray pdf;
    };
    struct DialogPrint {
        QString jobName;
        QByteArray pdf;
    };

    PrintCapabilities capabilitiesToReport{true, true, true};
    QList<PrinterRef> printerList;
    // The chooser's answer (nothing: the user cancels); pickCount counts the times it opened.
    std::optional<PrinterRef> pickedPrinter;
    int pickCount = 0;
    // Runs while the chooser is open, to look at the screen behind it; then the chooser fails
    // (PdfError with this message) when set.
    std::function<void()> whilePicking;
    QString pickFailure;
    // The answer of both print calls, and a failure (PdfError with this message) when set.
    bool printResult = true;
    QString printFailure;
    QList<DirectPrint> directPrints;
    QList<DialogPrint> dialogPrints;
};
