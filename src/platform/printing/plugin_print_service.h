#pragma once

#include "platform/printing/pdf_print_service.h"

#include <memory>

// The print service of the printing plug-in, loaded on the first call. Without the plug-in
// there are no printers, and documents can still be shared.
class PluginPrintService : public PdfPrintService {
public:
    PluginPrintService();
    ~PluginPrintService() override;

    PrintCapabilities capabilities() const override;
    QList<PrinterRef> printers() const override;
    std::optional<PrinterRef> pickPrinter(QWidget *parent) override;
    bool printDirect(const PrinterRef &printer, const QString &jobName, const PdfPageFormat &paper, PrintColor color,
                     const QByteArray &pdf) override;
    bool printWithDialog(QWidget *parent, const QString &jobName, const QByteArray &pdf) override;

private:
    // nullptr when the plug-in cannot be loaded.
    PdfPrintService *service() const;

    mutable std::unique_ptr<PdfPrintService> m_service;
};
