#pragma once

#include <QString>

#include <optional>

class QWidget;
class StoreSession;

// Which document the preview shows: a bill by default; a quotation with isQuotation; another
// sales collection ("/proforma-invoices", "/sale-orders") by its base path, which wins.
struct InvoicePreviewRequest {
    QString billId;
    bool isQuotation = false;
    std::optional<QString> documentBasePath{};
};

// Pushes the preview over the current screen.
void openInvoicePreview(QWidget *context, const StoreSession &session, InvoicePreviewRequest request);

// The preview page, for a caller that pushes it itself (over a route it chooses).
QWidget *makeInvoicePreviewScreen(const StoreSession &session, InvoicePreviewRequest request);
