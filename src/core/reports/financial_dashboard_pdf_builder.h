#pragma once

#include "core/reports/financial_dashboard_report.h"
#include "core/reports/report_pdf_flow.h"

#include <QByteArray>

// The financial report's PDF over the reply's period: the profit and loss and cash flow cards,
// today's bank and cash balances with their total, today's balance sheet cards and a note that
// the snapshot figures ignore the period. No charts.
ReportPdfFlow financialDashboardPdfFlow(const FinancialDashboardReport &report);
// Raises PdfError.
QByteArray buildFinancialDashboardPdf(const FinancialDashboardReport &report);
