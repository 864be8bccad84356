#pragma once

#include "features/invoice/invoice_preview_screen.h"
#include "features/search/search_hit_openers.h"

// The places search hits open: "PRODUCT" pushes the "Products" page (its body in a store scope of
// its own) and "CUSTOMER" opens the customer's sheet, both stand-ins until their screens exist;
// "BILL" and "QUOTATION" push the document's invoice preview.
SearchHitOpeners searchHitStandIns(InvoicePreviewServices invoices);
