#pragma once

#include "core/reports/sales_purchase_report_models.h"

#include <QString>
#include <QStringList>

// A bill's customer as the bill-wise lists show it: the name, or "Walk-in" without one.
QString billwiseCustomerText(const BillwiseProfitRow &row);

// A bill's cells in the PDFs' bill tables: invoice, IST date, customer, then revenue, cost of
// goods sold and profit with two decimals and no currency sign.
QStringList billwiseProfitPdfCells(const BillwiseProfitRow &row);
