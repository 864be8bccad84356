#pragma once

#include "dev_backend/reports/report_route.h"

namespace devbackend {

class RouteTable;

// GSTR-2 of from..to (both included) over one store's purchases, all from the purchase side of
// the GST ledger: purchases whose supplier has a GSTIN (the saved supplier's, else the one typed)
// one row per purchase and rate (purchase date order, then rate); the others summed per kind of
// supply (inter-state: the line carries IGST) and rate; the HSN/SAC summary of what was bought by
// each product's code now; and the period's counts and totals, which are the Basic GST report's
// purchase side. Purchase returns are in no figure. The reply and the table its exports write.
ReportOutput gstr2Report(const ReportBooks &books, LedgerInstant from, LedgerInstant to);

// /reports/gstr2 and its CSV and Excel exports. Needs view rights on GST reports.
void registerGstr2Routes(RouteTable &routes);

} // namespace devbackend
