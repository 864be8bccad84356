#pragma once

#include "features/search/search_hit_openers.h"

class QWidget;
class StoreSession;

// Pushes the search page over the window of context.
void openGlobalSearch(QWidget *context, const StoreSession &session, SearchHitOpeners openers);

// The places the app's search hits open: "PRODUCT" pushes the "Products" page, "CUSTOMER" opens the
// customer's ledger sheet, "BILL" and "QUOTATION" push the document's invoice preview.
SearchHitOpeners appSearchHitOpeners(const StoreSession &session);
