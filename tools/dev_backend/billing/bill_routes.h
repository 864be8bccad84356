#pragma once

namespace devbackend {

class RouteTable;

// /bills: the list with search, date bounds, status, sorting and paging; one bill; its preview,
// creation, update and deletion (which move stock); and the invoice payload of bills,
// quotations, proforma invoices and sale orders. Store-scoped tokens only; changes need manage
// rights on billing.
void registerBillRoutes(RouteTable &routes);

} // namespace devbackend
