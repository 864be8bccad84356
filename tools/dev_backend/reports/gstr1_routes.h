#pragma once

#include "dev_backend/reports/report_route.h"

namespace devbackend {

class RouteTable;

// GSTR-1 of from..to (both included) over one store's books, all from the GST ledger: bills to
// customers with a GSTIN one row per bill and rate (bill date order, then rate), each with the
// whole bill's value; the other bills summed per kind of supply (inter-state: the line carries
// IGST) and rate, net of the in-time credit notes to their customers, which are said apart
// ("b2cCreditNotes"); the HSN/SAC summary of the same days; the in-time credit notes to customers
// with a GSTIN, one row per note and rate with the whole note's value; and the supplies' counts
// and totals, whose value counts each bill once.
// The reply and the table its exports write.
ReportOutput gstr1Report(const ReportBooks &books, LedgerInstant from, LedgerInstant to);

// /reports/gstr1 and its CSV and Excel exports. Needs view rights on GST reports.
void registerGstr1Routes(RouteTable &routes);

} // namespace devbackend
