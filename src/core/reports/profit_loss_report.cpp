#include "core/reports/profit_loss_report.h"

#include "core/reports/report_date_time.h"

ProfitLossReport ProfitLossReport::fromJson(const Json &json)
{
    ProfitLossReport report;
    report.from = reportDateTime(json, "from");
    report.to = reportDateTime(json, "to");
    report.revenue = jsonDouble(json, "revenue");
    report.costOfGoodsSold = jsonDouble(json, "costOfGoodsSold");
    report.grossProfit = jsonDouble(json, "grossProfit");
    report.totalExpenses = jsonDouble(json, "totalExpenses");
    report.netProfit = jsonDouble(json, "netProfit");
    return report;
}
