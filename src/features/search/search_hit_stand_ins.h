#pragma once

#include "build_settings.h"
#include "features/search/search_hit_openers.h"

// The places search hits open: "PRODUCT" pushes the "Products" page; until the customers and
// invoice screens exist, "CUSTOMER" opens a stand-in of the customer's sheet, "BILL" and
// "QUOTATION" push a stand-in of the document's preview page. Pages reach the back-end at baseUrl.
SearchHitOpeners searchHitStandIns(QString baseUrl = BuildSettings::apiBaseUrl());
