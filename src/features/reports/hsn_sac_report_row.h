#pragma once

#include "core/reports/hsn_sac_summary_row.h"
#include "features/reports/report_table_model.h"

// An HSN/SAC row as the report tables show it: the code, or "Not set" in the error colour, then
// the quantity and the amounts in the order taxable, CGST, SGST, IGST, cess, total tax, total value.
ReportRow hsnSacReportRow(const HsnSacSummaryRow &row);
