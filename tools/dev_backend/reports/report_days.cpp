#include "dev_backend/reports/report_days.h"

#include <cstdio>

namespace devbackend {

std::chrono::sys_days istDayOf(LedgerInstant instant)
{
    return std::chrono::floor<std::chrono::days>(instant + std::chrono::minutes(330));
}

std::string istDateText(LedgerInstant instant)
{
    const std::chrono::year_month_day day{istDayOf(instant)};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", unsigned(day.day()), unsigned(day.month()), int(day.year()));
    return text;
}

std::string istDayMonthText(LedgerInstant instant)
{
    return istDateText(instant).substr(0, 5);
}

std::string istMonthYearText(LedgerInstant instant)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::chrono::year_month_day day{istDayOf(instant)};
    return std::string(months[unsigned(day.month()) - 1]) + ' ' + std::to_string(int(day.year()));
}

} // namespace devbackend
