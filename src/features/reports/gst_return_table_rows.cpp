#include "features/reports/gst_return_table_rows.h"

#include "features/reports/report_table.h"

#include <QTableView>

QList<ReportColumn> gstReturnTableColumns(const QList<GstReturnColumn> &columns)
{
    QList<ReportColumn> table;
    table.reserve(columns.size());
    for (const GstReturnColumn &column : columns)
        table.append({.header = column.header, .numeric = column.numeric, .namesRow = column.namesRow});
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

ReportTable *gstReturnTable(const AppTheme &theme, QList<ReportColumn> columns, const QString &emptyText,
                            const QString &objectName, const QString &accessibleName, QWidget *parent)
{
    auto *table = new ReportTable(theme, std::move(columns), emptyText, parent);
    table->setObjectName(objectName);
    table->view()->setAccessibleName(accessibleName);
    return table;
}
