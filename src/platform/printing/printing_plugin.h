#pragma once

#include "platform/printing/pdf_print_service.h"

#include <QByteArray>
#include <QtPlugin>

#include <memory>

class QWidget;

// What needs Qt PDF and Qt Print Support, kept in a plug-in so that start-up loads neither.
class PrintingPlugin {
public:
    virtual ~PrintingPlugin() = default;

    // The plug-in, loaded on the first call; nullptr when it cannot be loaded.
    static PrintingPlugin *load();

    virtual std::unique_ptr<PdfPrintService> createPrintService() = 0;

    // The pages of pdf one under the other, fitted to the width, in a widget named "pages" with
    // no parent yet; nullptr when pdf cannot be read.
    virtual QWidget *createPageView(const QByteArray &pdf) = 0;

    // The first page of pdf at dpi as PNG, on white paper. Raises PdfError when pdf cannot be
    // read or the page cannot be drawn.
    virtual QByteArray firstPageAsPng(const QByteArray &pdf, double dpi) = 0;
};

#define TESSALY_PRINTING_PLUGIN_IID "in.tessaly.PrintingPlugin/1.0"
Q_DECLARE_INTERFACE(PrintingPlugin, TESSALY_PRINTING_PLUGIN_IID)
