#include "core/reports/hsn_sac_pdf_row.h"

#include "core/common/number_format.h"

QStringList hsnSacPdfRow(const HsnSacSummaryRow &row)
{
    return hsnSacPdfCells(row.hsnSacCode, row.unit, row.ratePercent, row.totalQuantity,
                          {row.taxableAmount, row.cgstAmount, row.sgstAmount, row.igstAmount, row.cessAmount},
                          row.totalTax, row.totalValue);
}

QStringList hsnSacPdfCells(const std::optional<QString> &code, const std::optional<QString> &unit, double ratePercent,
                           double quantity, const GstReturnAmounts &amounts, double totalTax, double totalValue)
{
    const auto amount = [](double value) { return formatDecimal(value, 2); };
    QStringList cells{code.value_or(QStringLiteral("Not set")), unit.value_or(QString()), formatBareRate(ratePercent),
                      amount(quantity), amount(amounts.taxable), amount(amounts.cgst), amount(amounts.sgst),
                      amount(amounts.igst)};
    if (amounts.cess)
        cells << amount(*amounts.cess);
    cells << amount(totalTax) << amount(totalValue);
    return cells;
}
