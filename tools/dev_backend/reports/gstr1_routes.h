#pragma once

#include "dev_backend/reports/report_route.h"

namespace devbackend {

class RouteTable;

// GSTR-1 of from..to (both included) over one store's books, all from the GST ledger: bills to
// customers with a GSTIN one row per bill and rate (bill date order, then rate); the other bills
// summed per kind of supply (inter-state: the line carries IGST) and rate; the HSN/SAC summary
// of the same days; the credit notes of bills with GST, listed only; and the period's counts and
// totals.
// The reply and the table its exports write.
ReportOutput gstr1Report(const ReportBooks &books, LedgerInstant from, LedgerInstant to);

// /reports/gstr1 and its CSV and Excel exports. Needs view rights on GST reports.
void registerGstr1Routes(RouteTable &routes);

} // namespace devbackend
