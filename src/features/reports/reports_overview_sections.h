#pragma once

#include "core/dashboard/dashboard_summary.h"
#include "core/reports/gst_report.h"
#include "core/reports/gstr3b_models.h"
#include "features/reports/report_section.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct ProfitLossReport;

using ReportsOverviewSection = std::pair<QString, QList<ReportSection::Row>>;

// The title of the GST card.
QString reportsOverviewGstTitle();

// The six cards of the reports overview, titles and rows in order: sales, stock warnings, the
// trailing 30 days' income (costs and expenses as negative amounts), the money accounts one row
// each, the GST of those days as GSTR-3B files it (each head's net as an amount, "payable" or "to
// carry forward" in its label, never one net across heads), and their purchases. Without a
// summary (the member may not see the dashboard) the sales, stock and accounts cards are left
// out; without the profit and loss (no sales reports) the income card; without the GST reports
// the GST and purchases cards.
QList<ReportsOverviewSection> reportsOverviewSections(const std::optional<DashboardSummary> &summary,
                                                      const std::optional<ProfitLossReport> &profitLoss,
                                                      const std::optional<GstReport> &gst,
                                                      const std::optional<Gstr3bReport> &gstr3b);
