#include "features/reports/hsn_sac_report_row.h"

#include "core/common/number_format.h"

ReportRow hsnSacReportRow(const HsnSacSummaryRow &row)
{
    return hsnSacReportCells(row.hsnSacCode, row.unit, row.ratePercent, row.totalQuantity,
                             {row.taxableAmount, row.cgstAmount, row.sgstAmount, row.igstAmount, row.cessAmount},
                             row.totalTax, row.totalValue);
}

ReportRow hsnSacReportCells(const std::optional<QString> &code, const std::optional<QString> &unit, double ratePercent,
                            double quantity, const GstReturnAmounts &amounts, double totalTax, double totalValue)
{
    ReportRow cells{code ? ReportCell{*code} : ReportCell{QStringLiteral("Not set"), TextColor::Error},
                    {unit.value_or(QString())},
                    {formatRate(ratePercent)},
                    {formatQuantity(quantity)},
                    {formatMoney(amounts.taxable)},
                    {formatMoney(amounts.cgst)},
                    {formatMoney(amounts.sgst)},
                    {formatMoney(amounts.igst)}};
    if (amounts.cess)
        cells.append({formatMoney(*amounts.cess)});
    cells.append({formatMoney(totalTax)});
    cells.append({formatMoney(totalValue)});
    return cells;
}
