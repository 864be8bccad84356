#pragma once

#include "features/invoice/invoice_pages.h"
#include "features/search/search_hit_openers.h"

#include <QString>

class AuthController;
class Clock;
class QWidget;

// Pushes the search page over the window of context.
void openGlobalSearch(QWidget *context, AuthController &auth, Clock &clock, SearchHitOpeners openers, QString baseUrl);

// The places the app's search hits open: "PRODUCT" pushes the "Products" page, "CUSTOMER" opens the
// customer's ledger sheet, "BILL" and "QUOTATION" push the document's invoice preview.
SearchHitOpeners appSearchHitOpeners(InvoicePreviewServices invoices);
