#include "core/reports/hsn_sac_pdf_row.h"

#include "core/common/number_format.h"

QStringList hsnSacPdfRow(const HsnSacSummaryRow &row)
{
    const auto amount = [](double value) { return formatDecimal(value, 2); };
    return {row.hsnSacCode.value_or(QStringLiteral("Not set")), amount(row.totalQuantity), amount(row.taxableAmount),
            amount(row.cgstAmount), amount(row.sgstAmount), amount(row.igstAmount), amount(row.cessAmount),
            amount(row.totalTax), amount(row.totalValue)};
}
