#pragma once

#include "core/reports/gst_return_columns.h"
#include "core/reports/hsn_sac_summary_row.h"

#include <QStringList>

#include <optional>

// An HSN/SAC row as the PDFs print it: the code or "Not set", the unit, the rate, then the
// quantity, taxable value, CGST, SGST, IGST, cess, total tax and total value with two decimals.
QStringList hsnSacPdfRow(const HsnSacSummaryRow &row);

// The same cells from their figures; a side without cess leaves the cess cell out.
QStringList hsnSacPdfCells(const std::optional<QString> &code, const std::optional<QString> &unit, double ratePercent,
                           double quantity, const GstReturnAmounts &amounts, double totalTax, double totalValue);
