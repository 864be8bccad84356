#include "features/reports/hsn_sac_table_rows.h"

#include "core/common/number_format.h"

QList<ReportColumn> hsnSacTableColumns(const QString &taxableHeader)
{
    return {{QStringLiteral("HSN/SAC")},
            {QStringLiteral("Qty"), true},
            {taxableHeader, true},
            {QStringLiteral("CGST"), true},
            {QStringLiteral("SGST"), true},
            {QStringLiteral("IGST"), true},
            {QStringLiteral("Cess"), true},
            {QStringLiteral("Total Tax"), true},
            {QStringLiteral("Total Value"), true}};
}

QList<ReportRow> hsnSacTableRows(const QList<HsnSacSummaryRow> &rows)
{
    QList<ReportRow> table;
    table.reserve(rows.size());
    for (const HsnSacSummaryRow &row : rows) {
        const ReportCell code = row.hsnSacCode ? ReportCell{*row.hsnSacCode}
                                               : ReportCell{QStringLiteral("Not set"), TextColor::Error};
        table.append({code, {formatQuantity(row.totalQuantity)}, {formatMoney(row.taxableAmount)},
                      {formatMoney(row.cgstAmount)}, {formatMoney(row.sgstAmount)}, {formatMoney(row.igstAmount)},
                      {formatMoney(row.cessAmount)}, {formatMoney(row.totalTax)}, {formatMoney(row.totalValue)}});
    }
    return table;
}
