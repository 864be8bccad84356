#pragma once

namespace devbackend {

class RouteTable;

// GET /invoices?from=&to=[&type=][&search=]: every money document of the period, newest first:
// bills ("SALE", the invoice number, the customer or "Walk-in", the payment status), purchases
// ("PURCHASE", the reference or the purchase's own "PUR-" number, the supplier), sale returns
// ("SALE_RETURN", by their credit note's number, "CN-0001"…) and purchase returns
// ("PURCHASE_RETURN", by their debit note's, "DN-1"…) with their reason, settlement and returned
// lines. type is a comma list of those words (422 for another);
// search matches the number or the party, case-insensitively. The summary counts and totals the
// whole period whatever the type and search. Each kind only for a member who may view its module
// (sales and sale returns billing, the others purchases); a member who may view neither is refused.
void registerInvoiceRegisterRoutes(RouteTable &routes);

} // namespace devbackend
