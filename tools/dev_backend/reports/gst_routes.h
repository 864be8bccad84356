#pragma once

#include "dev_backend/reports/report_route.h"

namespace devbackend {

class RouteTable;

// The Basic GST report of from..to (both included) over one store's books: the sales side from
// the GST ledger's bills, the purchases side from its purchases, each by document in date order
// and by rate ascending, and per head collected, paid and their difference; the total head is
// the sum of the four. The reply and the table its exports write.
ReportOutput basicGstReport(const ReportBooks &books, LedgerInstant from, LedgerInstant to);

// /reports/gst and its CSV and Excel exports. Needs view rights on GST reports.
void registerGstRoutes(RouteTable &routes);

} // namespace devbackend
