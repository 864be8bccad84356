#pragma once

#include "dev_backend/reports/report_route.h"

namespace devbackend {

class RouteTable;

// The HSN/SAC summary of from..to (both included) over one store's bills: the reply and the table
// its exports write.
ReportOutput hsnSacSummary(const ReportBooks &books, LedgerInstant from, LedgerInstant to);

// /reports/hsn-sac-summary (and its CSV and Excel exports): the GST ledger's lines of the period
// summed by the product's HSN/SAC code, codes in order and the lines without one last, with the
// totals of all rows. Needs view rights on GST reports.
void registerHsnSacRoutes(RouteTable &routes);

} // namespace devbackend
