#pragma once

#include "platform/printing/printing_plugin.h"

#include <QObject>

// The printing plug-in over Qt PDF and Qt Print Support.
class QtPrintingPlugin : public QObject, public PrintingPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESSALY_PRINTING_PLUGIN_IID)
    Q_INTERFACES(PrintingPlugin)

public:
    std::unique_ptr<PdfPrintService> createPrintService() override;
    QWidget *createPageView(const QByteArray &pdf) override;
    QByteArray firstPageAsPng(const QByteArray &pdf, double dpi) override;
};
