#pragma once

namespace devbackend {

class RouteTable;

// The financial statements, each with its CSV and Excel exports, for members who may view
// financial reports: /reports/financial-dashboard, /reports/cashflow and /reports/balance-sheet
// over ?from=&to=, /reports/bank-statement over ?accountId=&from=&to= and /reports/party-ledger
// over ?partyType=CUSTOMER or SUPPLIER.
void registerFinancialReportRoutes(RouteTable &routes);

} // namespace devbackend
