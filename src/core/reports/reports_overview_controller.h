#pragma once

#include "core/common/request_generation.h"
#include "core/dashboard/dashboard_repository.h"
#include "core/reports/gst_report_repository.h"
#include "core/reports/gstr3b_report_repository.h"
#include "core/reports/report_summary_repository.h"

#include <QObject>
#include <QString>

#include <optional>

class AuthController;
class Clock;

// The replies of the reports overview the member's rights allow: the dashboard summary (the
// dashboard), the profit and loss (sales reports), the tax summary with the Basic GST report and
// GSTR-3B (GST reports).
struct ReportsOverviewSources {
    bool summary = true;
    bool profit = true;
    bool gst = true;
};

// The replies the reports overview puts side by side: the dashboard summary, the profit and loss,
// the tax summary, and the Basic GST report and GSTR-3B of the IST day 30 days back through today
// (the GST card is GSTR-3B's heads, the purchases card the Basic GST report's). Each is asked for
// only when the member may see it (Sources): a refusal could never turn into figures. A load asks
// for its replies at once and keeps them only when all arrived, so the cards never mix two loads'
// figures; after a failure the previous ones stay. Overlapping loads: only the latest stores
// anything and clears isLoading.
class ReportsOverviewController : public QObject {
    Q_OBJECT
public:
    static QString loadFailureText();

    using Sources = ReportsOverviewSources;

    ReportsOverviewController(DashboardRepository dashboard, ReportSummaryRepository summaries,
                              GstReportRepository gst, Gstr3bReportRepository gstr3b, AuthController &auth,
                              Clock &clock,
                              Sources sources = {}, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    // The latest load's failure; cleared when the next load starts.
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<DashboardSummary> &summary() const { return m_summary; }
    const std::optional<ProfitLossReport> &profitLoss() const { return m_profitLoss; }
    const std::optional<TaxSummaryReport> &taxSummary() const { return m_taxSummary; }
    const std::optional<GstReport> &gstReport() const { return m_gstReport; }
    const std::optional<Gstr3bReport> &gstr3bReport() const { return m_gstr3bReport; }
    // A load's replies are there (they are only ever stored together), each only where Sources
    // asks for it.
    bool hasFigures() const { return m_loaded; }

    // Never raises; ends when all its requests have ended.
    QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    DashboardRepository m_dashboard;
    ReportSummaryRepository m_summaries;
    GstReportRepository m_gst;
    Gstr3bReportRepository m_gstr3b;
    AuthController &m_auth;
    Clock &m_clock;
    Sources m_sources;
    RequestGeneration m_loads;
    bool m_loading = false;
    bool m_loaded = false;
    std::optional<QString> m_error;
    std::optional<DashboardSummary> m_summary;
    std::optional<ProfitLossReport> m_profitLoss;
    std::optional<TaxSummaryReport> m_taxSummary;
    std::optional<GstReport> m_gstReport;
    std::optional<Gstr3bReport> m_gstr3bReport;
};
