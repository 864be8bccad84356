#pragma once

#include "features/invoice/invoice_preview_screen.h"
#include "features/search/search_hit_openers.h"

// The places search hits open: "PRODUCT" pushes the "Products" page, "CUSTOMER" opens the
// customer's ledger sheet, "BILL" and "QUOTATION" push the document's invoice preview.
SearchHitOpeners searchHitStandIns(InvoicePreviewServices invoices);
