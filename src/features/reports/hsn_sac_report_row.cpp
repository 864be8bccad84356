#include "features/reports/hsn_sac_report_row.h"

#include "core/common/number_format.h"

ReportRow hsnSacReportRow(const HsnSacSummaryRow &row)
{
    const ReportCell code =
        row.hsnSacCode ? ReportCell{*row.hsnSacCode} : ReportCell{QStringLiteral("Not set"), TextColor::Error};
    return {code,
            {formatQuantity(row.totalQuantity)},
            {formatMoney(row.taxableAmount)},
            {formatMoney(row.cgstAmount)},
            {formatMoney(row.sgstAmount)},
            {formatMoney(row.igstAmount)},
            {formatMoney(row.cessAmount)},
            {formatMoney(row.totalTax)},
            {formatMoney(row.totalValue)}};
}
