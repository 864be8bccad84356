#pragma once

#include "dev_backend/reports/report_route.h"

namespace devbackend {

class RouteTable;

// GSTR-3B of from..to over one store's books, from the figures every GST return shares: 3.1 net
// of the period's credit notes and 4 net of its debit notes, both said beside them.
ReportOutput gstr3bReport(const ReportBooks &books, LedgerInstant from, LedgerInstant to);

// /reports/gstr3b and its CSV and Excel exports. Needs view rights on GST reports.
void registerGstr3bRoutes(RouteTable &routes);

} // namespace devbackend
