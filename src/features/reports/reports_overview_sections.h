#pragma once

#include "features/reports/report_section.h"

#include <QList>
#include <QString>

#include <utility>

struct DashboardSummary;
struct GstReport;
struct ProfitLossReport;

using ReportsOverviewSection = std::pair<QString, QList<ReportSection::Row>>;

// The six cards of the reports overview, titles and rows in order: sales, stock warnings, the
// trailing 30 days' income (costs and expenses as negative amounts), the money accounts one row
// each, the GST of those days (the net as an amount with "payable" or "refundable" in its label),
// and their purchases.
QList<ReportsOverviewSection> reportsOverviewSections(const DashboardSummary &summary,
                                                      const ProfitLossReport &profitLoss, const GstReport &gst);
