#pragma once

#include "core/reports/sales_purchase_report_models.h"
#include "features/reports/report_table_model.h"

#include <QList>

// The bill tables of the profit reports: invoice, IST date, customer ("Walk-in" without one),
// revenue, cost of goods sold and profit, and with withMargin the margin with one decimal and
// "%". The profit stands out a little, primary from zero up and red below.
QList<ReportColumn> billwiseProfitColumns(bool withMargin);
QList<ReportRow> billwiseProfitTableRows(const QList<BillwiseProfitRow> &rows, bool withMargin);
