#pragma once

namespace devbackend {

class RouteTable;

// /quotations, /proforma-invoices and /sale-orders over the store's sales documents: the newest
// fifty with the count of all, creation priced as a bill with GST (no payment, no stock), the
// one conversion into a numbered bill (stock lowered, payment credited to its account) and the
// deletion of a pending document. Changes need manage rights on quotations for quotations and on
// billing for the other two.
void registerQuotationRoutes(RouteTable &routes);

} // namespace devbackend
