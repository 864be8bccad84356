#pragma once

#include "core/api/http_client.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FileDialogs;
class PdfPrintService;
class QWidget;

// Which document the preview shows: a bill by default; a quotation with isQuotation; another
// sales collection ("/proforma-invoices", "/sale-orders") by its base path, which wins.
struct InvoicePreviewRequest {
    QString billId;
    bool isQuotation = false;
    std::optional<QString> documentBasePath{};
};

// What the preview needs from the application: printing, the save dialog for sharing, and
// where the back-end is.
struct InvoicePreviewServices {
    PdfPrintService &printService;
    FileDialogs &fileDialogs;
    std::function<std::shared_ptr<HttpClient>()> makeHttpClient;
    QString baseUrl;
};

// Pushes the preview over the current screen.
void openInvoicePreview(QWidget *context, InvoicePreviewRequest request, const InvoicePreviewServices &services);

// The preview page, for a caller that pushes it itself (over a route it chooses).
QWidget *makeInvoicePreviewScreen(InvoicePreviewRequest request, const InvoicePreviewServices &services);
