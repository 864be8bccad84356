#pragma once

#include "features/search/search_hit_openers.h"

// The places search hits open until the products, customers and invoice screens exist:
// "PRODUCT" pushes the "Products" page (its body in a store scope of its own), "CUSTOMER" opens
// the customer's sheet, "BILL" and "QUOTATION" push the document's preview page.
SearchHitOpeners searchHitStandIns();
