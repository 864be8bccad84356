#pragma once

#include "core/reports/gst_return_columns.h"
#include "core/reports/hsn_sac_summary_row.h"
#include "features/reports/report_table_model.h"

#include <optional>

// An HSN/SAC row as the report tables show it: the code, or "Not set" in the error colour, the
// unit and the rate, then the quantity and the amounts in the order taxable, CGST, SGST, IGST,
// cess, total tax, total value.
ReportRow hsnSacReportRow(const HsnSacSummaryRow &row);

// The same cells from their figures; a side without cess leaves the cess cell out.
ReportRow hsnSacReportCells(const std::optional<QString> &code, const std::optional<QString> &unit, double ratePercent,
                            double quantity, const GstReturnAmounts &amounts, double totalTax, double totalValue);
