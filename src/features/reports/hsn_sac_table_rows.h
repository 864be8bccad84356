#pragma once

#include "core/reports/hsn_sac_summary_row.h"
#include "features/reports/report_table_model.h"

#include <QList>

// The HSN/SAC rows as the report tables show them, in the HSN/SAC summary and in the GST
// returns: the code ("Not set" in the error colour when there is none), the unit and the rate of
// the row, the quantity, the amounts, the total tax and the total value. The reports head the
// taxable column differently; the purchase side has no cess column.
QList<ReportColumn> hsnSacTableColumns(const QString &taxableHeader, bool withCess = true);
QList<ReportRow> hsnSacTableRows(const QList<HsnSacSummaryRow> &rows);
