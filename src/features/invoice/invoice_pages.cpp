#include "features/invoice/invoice_pages.h"

#include "features/invoice/invoice_preview_screen.h"

#include <utility>

QWidget *makeInvoicePreviewScreen(const StoreSession &session, InvoicePreviewRequest request)
{
    return new InvoicePreviewScreen(session, std::move(request));
}
