#include "core/reports/report_period_text.h"

#include "core/common/date_text.h"

#include <array>

namespace {

const std::array<const char *, 12> reportMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                                    "July",    "August",   "September", "October", "November", "December"};
const std::array<const char *, 4> quarterMonthSpans{"Apr - Jun", "Jul - Sep", "Oct - Dec", "Jan - Mar"};

} // namespace

QString reportPeriodChipText(ReportPeriodType type)
{
    switch (type) {
    case ReportPeriodType::day:
        return QStringLiteral("Day");
    case ReportPeriodType::month:
        return QStringLiteral("Month");
    case ReportPeriodType::year:
        return QStringLiteral("Year");
    case ReportPeriodType::quarter:
        return QStringLiteral("Quarter");
    case ReportPeriodType::financialYear:
        return QStringLiteral("Financial Year");
    case ReportPeriodType::custom:
        return QStringLiteral("Custom");
    }
    return {};
}

QString reportPeriodFieldLabel(ReportPeriodType type)
{
    return type == ReportPeriodType::custom ? QStringLiteral("Custom Range") : reportPeriodChipText(type);
}

QString reportMonthText(QDate month)
{
    return QString::fromLatin1(reportMonthNames.at(size_t(month.month() - 1))) + QLatin1Char(' ') +
           QString::number(month.year());
}

QString financialYearText(int financialYearStart)
{
    return QStringLiteral("FY ") + QString::number(financialYearStart) + QLatin1Char('-') +
           QString::number(financialYearStart + 1).mid(2);
}

QString financialQuarterText(int financialYearStart, int quarterIndex)
{
    const int index = quarterIndex >= 1 && quarterIndex <= 3 ? quarterIndex : 4;
    const int calendarYear = index == 4 ? financialYearStart + 1 : financialYearStart;
    return QStringLiteral("Q") + QString::number(quarterIndex) + QLatin1Char(' ') +
           financialYearText(financialYearStart) + QStringLiteral(" (") +
           QString::fromLatin1(quarterMonthSpans.at(size_t(index - 1))) + QLatin1Char(' ') +
           QString::number(calendarYear) + QLatin1Char(')');
}

QString reportPeriodValueText(const ReportPeriodSelection &selection, QDate today)
{
    switch (selection.type()) {
    case ReportPeriodType::day:
        return paddedDateText(selection.day());
    case ReportPeriodType::month:
        return reportMonthText(selection.monthAnchor());
    case ReportPeriodType::year:
        return QString::number(selection.year());
    case ReportPeriodType::quarter:
        return financialQuarterText(selection.financialYearStart(), selection.quarterIndex());
    case ReportPeriodType::financialYear:
        return financialYearText(selection.financialYearStart());
    case ReportPeriodType::custom: {
        const ReportDayRange days = selection.range(today);
        return paddedDateText(days.first) + QStringLiteral(" — ") + paddedDateText(days.last);
    }
    }
    return {};
}
