#pragma once

#include "dev_backend/reports/report_route.h"

namespace devbackend {

class RouteTable;

// GSTR-9 of from..to over one store's books (the client asks for a financial year): the figures
// every GST return shares under the annual return's keys, the supplies made and the credit from
// purchases before the year's credit and debit notes beside the notes themselves, and the HSN/SAC
// summary of the same days.
ReportOutput gstr9Report(const ReportBooks &books, LedgerInstant from, LedgerInstant to);

// /reports/gstr9 and its CSV and Excel exports. Needs view rights on GST reports.
void registerGstr9Routes(RouteTable &routes);

} // namespace devbackend
