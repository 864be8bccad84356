// The reports overview from its five replies to painted cards: the dashboard summary, the profit
// and loss, the tax summary, the Basic GST report of 30 days (60 invoices and 20 purchases) and
// GSTR-3B parsed, the six cards built into the grid of a 1280 px window, laid out and painted. The CPU
// column is the UI thread's time. Run with QT_QPA_PLATFORM=offscreen.

#include "bench_app.h"
#include "core/api/json.h"
#include "core/dashboard/dashboard_summary.h"
#include "core/reports/gst_report.h"
#include "core/reports/gstr3b_models.h"
#include "core/reports/profit_loss_report.h"
#include "core/reports/tax_summary_report.h"
#include "features/reports/report_section.h"
#include "features/reports/reports_overview_grid.h"
#include "features/reports/reports_overview_sections.h"
#include "support/gst_report_json.h"
#include "support/gst_return_json.h"
#include "ui/theme/app_theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

using OrderedJson = nlohmann::ordered_json;

struct OverviewReplies {
    QByteArray summary;
    QByteArray profitLoss;
    QByteArray taxSummary;
    QByteArray gst;
    QByteArray gstr3b;
};

OverviewReplies overviewReplies()
{
    const auto sales = [](int count, double total) { return OrderedJson{{"count", count}, {"total", total}}; };
    OrderedJson accounts = OrderedJson::array();
    for (int i = 0; i < 8; ++i)
        accounts.push_back({{"accountId", "acc_" + std::to_string(i)}, {"accountName", "Account " + std::to_string(i)},
                            {"amount", 1000.5 * i}});
    OrderedJson days = OrderedJson::array();
    for (int i = 0; i < 31; ++i)
        days.push_back(100.25 * i);
    const OrderedJson summary{{"todaySales", sales(2, 350)},        {"monthSales", sales(20, 9000)},
                              {"lastMonthSales", sales(31, 12000)}, {"dailySalesThisMonth", days},
                              {"dailySalesLastMonth", days},        {"totalOutstandingDue", 780},
                              {"totalStoreCredit", 3},              {"lowStockCount", 4},
                              {"negativeStockCount", 2},            {"accountsTotalBalance", 28014},
                              {"monthExpenses", 90},                {"recentBills", OrderedJson::array()},
                              {"monthCashFlowByAccount", accounts}, {"accountBalances", accounts}};
    const OrderedJson profit{{"from", "2025-04-09T18:30:00.000Z"}, {"to", "2025-05-10T18:29:59.999Z"},
                             {"revenue", 5000}, {"costOfGoodsSold", 1200}, {"grossProfit", 3800},
                             {"totalExpenses", 300}, {"netProfit", 3500}};
    const OrderedJson tax{{"from", "2025-04-09T18:30:00.000Z"}, {"to", "2025-05-10T18:29:59.999Z"},
                          {"taxableAmount", 5000}, {"cgstCollected", 45}, {"sgstCollected", 45},
                          {"igstCollected", 0}, {"totalTaxCollected", 90}, {"glsCollected", 0}};
    OrderedJson gst = gstReportJson();
    for (int i = 0; i < 58; ++i)
        gst["sales"]["invoices"].push_back(gst["sales"]["invoices"][1]);
    for (int i = 0; i < 19; ++i)
        gst["purchases"]["entries"].push_back(gst["purchases"]["entries"][0]);
    return {QByteArray::fromStdString(summary.dump()), QByteArray::fromStdString(profit.dump()),
            QByteArray::fromStdString(tax.dump()), QByteArray::fromStdString(gst.dump()),
            QByteArray::fromStdString(gstr3bReportJson().dump())};
}

void repliesToPaintedCards(benchmark::State &state)
{
    const OverviewReplies replies = overviewReplies();
    const AppTheme &theme = AppTheme::current();
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(24, 24, 24, 24);
    auto *grid = new ReportsOverviewGrid;
    column->addWidget(grid);
    column->addStretch(1);
    window.resize(1040, 800);
    window.show();
    QPixmap canvas(window.size());
    for (auto _ : state) {
        const DashboardSummary summary = DashboardSummary::fromJson(parseJson(replies.summary));
        const ProfitLossReport profitLoss = ProfitLossReport::fromJson(parseJson(replies.profitLoss));
        const TaxSummaryReport taxSummary = TaxSummaryReport::fromJson(parseJson(replies.taxSummary));
        const GstReport gst = GstReport::fromJson(parseJson(replies.gst));
        const Gstr3bReport gstr3b = Gstr3bReport::fromJson(parseJson(replies.gstr3b));
        benchmark::DoNotOptimize(&taxSummary);
        grid->clear();
        for (const auto &[title, rows] : reportsOverviewSections(summary, profitLoss, gst, gstr3b))
            grid->addCard(new ReportSection(theme, title, rows));
        window.layout()->activate();
        window.render(&canvas);
    }
    state.counters["cards"] = double(grid->cardCount());
}

} // namespace

BENCHMARK(repliesToPaintedCards)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
