#include "core/dashboard/sales_chart_months.h"

#include "core/common/ist_time.h"

SalesChartMonths SalesChartMonths::at(const Clock &clock)
{
    const QDate today = todayIst(clock);
    const QDate thisMonth(today.year(), today.month(), 1);
    return {thisMonth, thisMonth.addMonths(-1)};
}
