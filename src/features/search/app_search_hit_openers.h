#pragma once

#include "features/invoice/invoice_preview_screen.h"
#include "features/search/search_hit_openers.h"

// The places the app's search hits open: "PRODUCT" pushes the "Products" page, "CUSTOMER" opens the
// customer's ledger sheet, "BILL" and "QUOTATION" push the document's invoice preview.
SearchHitOpeners appSearchHitOpeners(InvoicePreviewServices invoices);
