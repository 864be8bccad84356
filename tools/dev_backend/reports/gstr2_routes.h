#pragma once

#include "dev_backend/reports/report_route.h"

namespace devbackend {

class RouteTable;

// GSTR-2 of from..to (both included) over one store's purchases, all from the purchase side of
// the GST ledger: purchases whose supplier has a GSTIN (the saved supplier's, else the one typed)
// one row per purchase and rate (purchase date order, then rate), each with the whole purchase's
// value; the others summed per kind of supply (inter-state: the line carries IGST) and rate; the
// HSN/SAC summary of what was bought by each product's code and unit now and rate; the period's
// counts and totals, which are the Basic GST report's purchase side (its value counts each
// purchase once); and beside them the ITC GSTR-3B claims ("eligibleItc"), which leaves out tax
// paid to suppliers without a GSTIN and takes the debit notes off. The reply and the table its
// exports write.
ReportOutput gstr2Report(const ReportBooks &books, LedgerInstant from, LedgerInstant to);

// /reports/gstr2 and its CSV and Excel exports. Needs view rights on GST reports.
void registerGstr2Routes(RouteTable &routes);

} // namespace devbackend
