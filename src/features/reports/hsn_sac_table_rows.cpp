#include "features/reports/hsn_sac_table_rows.h"

#include "features/reports/hsn_sac_report_row.h"

QList<ReportColumn> hsnSacTableColumns(const QString &taxableHeader, bool withCess)
{
    // A row is called by its code, unit and rate: one code can have several rows.
    QList<ReportColumn> columns{{.header = QStringLiteral("HSN/SAC"), .namesRow = true},
                                {.header = QStringLiteral("Unit"), .namesRow = true},
                                {.header = QStringLiteral("Rate %"), .numeric = true, .namesRow = true},
                                {QStringLiteral("Qty"), true},
                                {taxableHeader, true},
                                {QStringLiteral("CGST"), true},
                                {QStringLiteral("SGST"), true},
                                {QStringLiteral("IGST"), true}};
    if (withCess)
        columns.append({QStringLiteral("Cess"), true});
    columns.append({QStringLiteral("Total Tax"), true});
    columns.append({QStringLiteral("Total Value"), true});
    return columns;
}

QList<ReportRow> hsnSacTableRows(const QList<HsnSacSummaryRow> &rows)
{
    QList<ReportRow> table;
    table.reserve(rows.size());
    for (const HsnSacSummaryRow &row : rows)
        table.append(hsnSacReportRow(row));
    return table;
}
