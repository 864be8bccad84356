#pragma once

#include "dev_backend/server/route_access.h"

#include <string>

namespace devbackend {

class RouteTable;

// Who may call a route of a family of sales documents ("bills", "quotations",
// "proforma-invoices", "sale-orders"): members with rights on its module (quotations their own,
// the others billing's). Their lines' cost at sale is for members who keep products or purchases.
RouteAccess salesDocumentAccess(const std::string &family);

// /quotations, /proforma-invoices and /sale-orders over the store's sales documents: the newest
// fifty with the count of all, creation priced as a bill with GST (no payment, no stock), the
// one conversion into a numbered bill (stock lowered, payment credited to its account) and the
// deletion of a pending document, each on its family's module.
void registerQuotationRoutes(RouteTable &routes);

} // namespace devbackend
