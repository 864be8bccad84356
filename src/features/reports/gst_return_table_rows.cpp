#include "features/reports/gst_return_table_rows.h"

QList<ReportColumn> gstReturnTableColumns(const QList<GstReturnColumn> &columns)
{
    QList<ReportColumn> table;
    table.reserve(columns.size());
    for (const GstReturnColumn &column : columns)
        table.append({column.header, column.numeric});
    return table;
}

ReportRow gstReturnTableRow(const QStringList &cells)
{
    ReportRow row;
    row.reserve(cells.size());
    for (const QString &cell : cells)
        row.append({cell});
    return row;
}
