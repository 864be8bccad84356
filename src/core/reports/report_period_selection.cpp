#include "core/reports/report_period_selection.h"

namespace {

QDate firstOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

// The last day of the month that starts at first and runs months long.
QDate endOfMonths(QDate first, int months)
{
    return first.addMonths(months).addDays(-1);
}

} // namespace

int ReportPeriodSelection::financialYearStartOf(QDate day)
{
    return day.month() >= 4 ? day.year() : day.year() - 1;
}

int ReportPeriodSelection::quarterIndexOf(QDate day)
{
    return day.month() >= 4 ? (day.month() - 4) / 3 + 1 : 4;
}

ReportPeriodSelection ReportPeriodSelection::initial(QDate today)
{
    ReportPeriodSelection selection;
    selection.m_type = ReportPeriodType::month;
    selection.m_day = today;
    selection.m_monthAnchor = firstOfMonth(today);
    selection.m_year = today.year();
    selection.m_financialYearStart = financialYearStartOf(today);
    selection.m_quarterIndex = quarterIndexOf(today);
    return selection;
}

ReportPeriodSelection ReportPeriodSelection::copyWith(const ReportPeriodChange &change) const
{
    ReportPeriodSelection next = *this;
    next.m_type = change.type.value_or(m_type);
    next.m_day = change.day.value_or(m_day);
    next.m_monthAnchor = change.monthAnchor ? firstOfMonth(*change.monthAnchor) : m_monthAnchor;
    next.m_year = change.year.value_or(m_year);
    next.m_financialYearStart = change.financialYearStart.value_or(m_financialYearStart);
    next.m_quarterIndex = change.quarterIndex.value_or(m_quarterIndex);
    if (change.customRange)
        next.m_customRange = change.customRange;
    return next;
}

ReportDayRange ReportPeriodSelection::range(QDate today) const
{
    switch (m_type) {
    case ReportPeriodType::day:
        return {m_day, m_day};
    case ReportPeriodType::month:
        return {m_monthAnchor, endOfMonths(m_monthAnchor, 1)};
    case ReportPeriodType::year:
        return {QDate(m_year, 1, 1), QDate(m_year, 12, 31)};
    case ReportPeriodType::quarter: {
        const QDate first = m_quarterIndex >= 1 && m_quarterIndex <= 3
                                ? QDate(m_financialYearStart, 4 + 3 * (m_quarterIndex - 1), 1)
                                : QDate(m_financialYearStart + 1, 1, 1);
        return {first, endOfMonths(first, 3)};
    }
    case ReportPeriodType::financialYear:
        return {QDate(m_financialYearStart, 4, 1), QDate(m_financialYearStart + 1, 3, 31)};
    case ReportPeriodType::custom:
        if (m_customRange)
            return *m_customRange;
        return {firstOfMonth(today), today};
    }
    return {today, today};
}
