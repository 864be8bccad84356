#pragma once

#include "core/reports/gst_return_columns.h"
#include "features/reports/report_table_model.h"

// The GST returns' shared columns and cells as report-table columns and rows (plain cells).
QList<ReportColumn> gstReturnTableColumns(const QList<GstReturnColumn> &columns);
ReportRow gstReturnTableRow(const QStringList &cells);
