#include "core/reports/reports_overview_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/ist_time.h"
#include "core/common/settled_request.h"
#include "core/common/user_error_text.h"

#include <QPointer>

#include <exception>

QString ReportsOverviewController::loadFailureText()
{
    return QStringLiteral("Failed to load the reports overview.");
}

ReportsOverviewController::ReportsOverviewController(DashboardRepository dashboard, ReportSummaryRepository summaries,
                                                     GstReportRepository gst, Gstr3bReportRepository gstr3b,
                                                     AuthController &auth, Clock &clock, Sources sources,
                                                     QObject *parent)
    : QObject(parent)
    , m_dashboard(std::move(dashboard))
    , m_summaries(std::move(summaries))
    , m_gst(std::move(gst))
    , m_gstr3b(std::move(gstr3b))
    , m_auth(auth)
    , m_clock(clock)
    , m_sources(sources)
{
}

QCoro::Task<> ReportsOverviewController::load()
{
    QPointer<ReportsOverviewController> guard(this);
    const RequestGeneration::Token token = m_loads.next();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    const QDate today = todayIst(m_clock);
    const ReportDayRange window{today.addDays(-30), today};
    // All are on their way before the first is waited for; each renews the token on its own.
    std::optional<QCoro::Task<DashboardSummary>> summaryRequest;
    if (m_sources.summary) {
        summaryRequest = m_auth.authorizedRequest([dashboard = m_dashboard](QString accessToken) {
            return dashboard.getSummary(std::move(accessToken));
        });
    }
    std::optional<QCoro::Task<ProfitLossReport>> profitLossRequest;
    if (m_sources.profit) {
        profitLossRequest = m_auth.authorizedRequest([summaries = m_summaries](QString accessToken) {
            return summaries.getProfitLoss(std::move(accessToken));
        });
    }
    std::optional<QCoro::Task<TaxSummaryReport>> taxSummaryRequest;
    std::optional<QCoro::Task<GstReport>> gstRequest;
    std::optional<QCoro::Task<Gstr3bReport>> gstr3bRequest;
    if (m_sources.gst) {
        taxSummaryRequest = m_auth.authorizedRequest([summaries = m_summaries](QString accessToken) {
            return summaries.getTaxSummary(std::move(accessToken));
        });
        gstRequest = m_auth.authorizedRequest([gst = m_gst, window](QString accessToken) {
            return gst.getGstReport(std::move(accessToken), window);
        });
        gstr3bRequest = m_auth.authorizedRequest([gstr3b = m_gstr3b, window](QString accessToken) {
            return gstr3b.getReport(std::move(accessToken), window);
        });
    }

    SettledRequest<DashboardSummary> summary;
    if (summaryRequest)
        summary = co_await settleRequest(std::move(*summaryRequest));
    SettledRequest<ProfitLossReport> profitLoss;
    if (profitLossRequest)
        profitLoss = co_await settleRequest(std::move(*profitLossRequest));
    SettledRequest<TaxSummaryReport> taxSummary;
    if (taxSummaryRequest)
        taxSummary = co_await settleRequest(std::move(*taxSummaryRequest));
    SettledRequest<GstReport> gstReport;
    if (gstRequest)
        gstReport = co_await settleRequest(std::move(*gstRequest));
    SettledRequest<Gstr3bReport> gstr3bReport;
    if (gstr3bRequest)
        gstr3bReport = co_await settleRequest(std::move(*gstr3bRequest));
    if (!guard || !m_loads.isCurrent(token))
        co_return;

    std::exception_ptr failure = summary.failure;
    for (const std::exception_ptr &later :
         {profitLoss.failure, taxSummary.failure, gstReport.failure, gstr3bReport.failure}) {
        if (!failure)
            failure = later;
    }
    if (failure) {
        m_error = userErrorText(failure, loadFailureText());
    } else {
        m_summary = std::move(summary.value);
        m_profitLoss = std::move(profitLoss.value);
        m_taxSummary = std::move(taxSummary.value);
        m_gstReport = std::move(gstReport.value);
        m_gstr3bReport = std::move(gstr3bReport.value);
        m_loaded = true;
    }
    m_loading = false;
    Q_EMIT changed();
}

#include "moc_reports_overview_controller.cpp"
