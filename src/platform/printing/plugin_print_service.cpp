#include "platform/printing/plugin_print_service.h"

#include "platform/pdf/pdf_error.h"
#include "platform/printing/printing_plugin.h"

PluginPrintService::PluginPrintService() = default;

PluginPrintService::~PluginPrintService() = default;

PdfPrintService *PluginPrintService::service() const
{
    if (!m_service) {
        if (PrintingPlugin *plugin = PrintingPlugin::load())
            m_service = plugin->createPrintService();
    }
    return m_service.get();
}

PrintCapabilities PluginPrintService::capabilities() const
{
    if (PdfPrintService *printing = service())
        return printing->capabilities();
    return {.canPrint = false, .canShare = true, .canListPrinters = false};
}

QList<PrinterRef> PluginPrintService::printers() const
{
    if (PdfPrintService *printing = service())
        return printing->printers();
    return {};
}

std::optional<PrinterRef> PluginPrintService::pickPrinter(QWidget *parent)
{
    if (PdfPrintService *printing = service())
        return printing->pickPrinter(parent);
    return std::nullopt;
}

bool PluginPrintService::printDirect(const PrinterRef &printer, const QString &jobName, const PdfPageFormat &paper,
                                     PrintColor color, const QByteArray &pdf)
{
    if (PdfPrintService *printing = service())
        return printing->printDirect(printer, jobName, paper, color, pdf);
    return false;
}

bool PluginPrintService::printWithDialog(QWidget *parent, const QString &jobName, const QByteArray &pdf)
{
    if (PdfPrintService *printing = service())
        return printing->printWithDialog(parent, jobName, pdf);
    throw PdfError(QStringLiteral("Printing is not available."));
}
