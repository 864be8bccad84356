#include "core/reports/reports_overview_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/ist_time.h"
#include "core/common/user_error_text.h"

#include <QPointer>

#include <exception>

namespace {

// A request's reply, or the failure it ended with.
template <typename T>
struct OverviewReply {
    std::optional<T> value;
    std::exception_ptr failure;
};

// Waits for a request that is already running and keeps its failure instead of raising it, so
// every request started is waited for and none fails unreported.
template <typename T>
QCoro::Task<OverviewReply<T>> settleOverviewReply(QCoro::Task<T> request)
{
    OverviewReply<T> reply;
    try {
        reply.value = co_await std::move(request);
    } catch (...) {
        reply.failure = std::current_exception();
    }
    co_return reply;
}

} // namespace

QString ReportsOverviewController::loadFailureText()
{
    return QStringLiteral("Failed to load the reports overview.");
}

ReportsOverviewController::ReportsOverviewController(DashboardRepository dashboard, ReportSummaryRepository summaries,
                                                     GstReportRepository gst, AuthController &auth, Clock &clock,
                                                     QObject *parent)
    : QObject(parent)
    , m_dashboard(std::move(dashboard))
    , m_summaries(std::move(summaries))
    , m_gst(std::move(gst))
    , m_auth(auth)
    , m_clock(clock)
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
    // All four are on their way before the first is waited for; each renews the token on its own.
    QCoro::Task<DashboardSummary> summaryRequest =
        m_auth.authorizedRequest([dashboard = m_dashboard](QString accessToken) {
            return dashboard.getSummary(std::move(accessToken));
        });
    QCoro::Task<ProfitLossReport> profitLossRequest =
        m_auth.authorizedRequest([summaries = m_summaries](QString accessToken) {
            return summaries.getProfitLoss(std::move(accessToken));
        });
    QCoro::Task<TaxSummaryReport> taxSummaryRequest =
        m_auth.authorizedRequest([summaries = m_summaries](QString accessToken) {
            return summaries.getTaxSummary(std::move(accessToken));
        });
    QCoro::Task<GstReport> gstRequest = m_auth.authorizedRequest([gst = m_gst, window](QString accessToken) {
        return gst.getGstReport(std::move(accessToken), window);
    });

    OverviewReply<DashboardSummary> summary = co_await settleOverviewReply(std::move(summaryRequest));
    OverviewReply<ProfitLossReport> profitLoss = co_await settleOverviewReply(std::move(profitLossRequest));
    OverviewReply<TaxSummaryReport> taxSummary = co_await settleOverviewReply(std::move(taxSummaryRequest));
    OverviewReply<GstReport> gstReport = co_await settleOverviewReply(std::move(gstRequest));
    if (!guard || !m_loads.isCurrent(token))
        co_return;

    std::exception_ptr failure = summary.failure;
    for (const std::exception_ptr &later : {profitLoss.failure, taxSummary.failure, gstReport.failure}) {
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
    }
    m_loading = false;
    Q_EMIT changed();
}

#include "moc_reports_overview_controller.cpp"
