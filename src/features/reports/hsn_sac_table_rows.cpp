#include "features/reports/hsn_sac_table_rows.h"

#include "features/reports/hsn_sac_report_row.h"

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
    for (const HsnSacSummaryRow &row : rows)
        table.append(hsnSacReportRow(row));
    return table;
}
