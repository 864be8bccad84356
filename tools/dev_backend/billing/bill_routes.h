#pragma once

namespace devbackend {

class RouteTable;

// /bills: the list with search, date bounds, status, sorting and paging; one bill; its preview,
// creation, update and deletion (which move stock); and the invoice payload of bills,
// quotations, proforma invoices and sale orders. Reads need view rights on billing (a quotation's
// invoice on quotations; the preview also for quotations, whose conversion checks the bill it
// makes), changes manage rights.
void registerBillRoutes(RouteTable &routes);

} // namespace devbackend
