#include "features/invoice/invoice_pages.h"

#include "features/invoice/invoice_preview_screen.h"

#include <utility>

QWidget *makeInvoicePreviewScreen(InvoicePreviewRequest request, const InvoicePreviewServices &services)
{
    return new InvoicePreviewScreen(std::move(request), services);
}
