#pragma once

#include "core/reports/hsn_sac_summary_row.h"

#include <QStringList>

// An HSN/SAC row as the PDFs print it: the code or "Not set", then the quantity, taxable value,
// CGST, SGST, IGST, cess, total tax and total value with two decimals.
QStringList hsnSacPdfRow(const HsnSacSummaryRow &row);
