#include "core/reports/report_period_controller_mixin.h"

#include "core/common/ist_time.h"

ReportPeriodControllerMixin::ReportPeriodControllerMixin(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_period(ReportPeriodSelection::initial(todayIst(clock)))
{
}

QDate ReportPeriodControllerMixin::today() const
{
    return todayIst(m_clock);
}

ReportDayRange ReportPeriodControllerMixin::range() const
{
    return m_period.range(today());
}

void ReportPeriodControllerMixin::setPeriodType(ReportPeriodType type)
{
    change({.type = type});
}

void ReportPeriodControllerMixin::setDay(QDate day)
{
    change({.day = day});
}

void ReportPeriodControllerMixin::setMonth(QDate month)
{
    change({.monthAnchor = month});
}

void ReportPeriodControllerMixin::setYear(int year)
{
    change({.year = year});
}

void ReportPeriodControllerMixin::setQuarter(int financialYearStart, int quarterIndex)
{
    change({.financialYearStart = financialYearStart, .quarterIndex = quarterIndex});
}

void ReportPeriodControllerMixin::setFinancialYear(int financialYearStart)
{
    change({.financialYearStart = financialYearStart});
}

void ReportPeriodControllerMixin::setCustomRange(ReportDayRange range)
{
    change({.customRange = range});
}

void ReportPeriodControllerMixin::change(const ReportPeriodChange &change)
{
    m_period = m_period.copyWith(change);
    Q_EMIT changed();
    (void)load();
}

#include "moc_report_period_controller_mixin.cpp"
