#pragma once

#include "core/reports/gst_return_columns.h"
#include "features/reports/report_table_model.h"

// The GST returns' shared columns and cells as report-table columns and rows (plain cells).
QList<ReportColumn> gstReturnTableColumns(const QList<GstReturnColumn> &columns);
ReportRow gstReturnTableRow(const QStringList &cells);

class AppTheme;
class ReportTable;
class QWidget;

// One of a GST return's tables, named for tests and for screen readers.
ReportTable *gstReturnTable(const AppTheme &theme, QList<ReportColumn> columns, const QString &emptyText,
                            const QString &objectName, const QString &accessibleName, QWidget *parent);
