/*
 * Judges dates against the GST calendar, counting days in India Standard Time. An instant is first
 * turned into its Indian day, and the deadline and the year text then both rest on the financial
 * year that day falls in. documentDateProblem checks a date as it arrives in JSON and gives back
 * the text of the refusal, or nothing when the date may stand.
 */
#include "dev_backend/server/gst_calendar.h"

#include "dev_backend/billing/bill_store.h"
#include "dev_backend/reports/report_days.h"

#include <cstdio>

namespace devbackend {

namespace {

using namespace std::chrono;

// The year in which the financial year of day begins (April to March).
int financialYearStart(sys_days day)
{
    const year_month_day date{day};
    // January to March belong to the year begun the April before: 15 February 2026 gives 2025, 1
    // April 2026 gives 2026.
    return int(date.year()) - (date.month() < April ? 1 : 0);
}

// The same day a year later; 29 February goes to 28 February.
sys_days yearAfter(sys_days day)
{
    const year_month_day date{day};
    const year_month_day next = date + years{1};
    return next.ok() ? sys_days{next} : sys_days{next.year() / next.month() / last};
}

} // namespace

std::optional<std::string> GstCalendar::documentDateProblem(const std::string &field, const std::string &key,
                                                            const nlohmann::ordered_json &value, Instant now)
{
    const std::optional<Instant> instant = value.is_string() ? parseInstant(value.get<std::string>()) : std::nullopt;
    // A day beyond what the clock's instants hold (the years 1 and 9999) is still a day, before GST
    // or far ahead.
    int y = 0, m = 0, d = 0;
    // Such a day is let through only at or beyond the clock's own limits, so a malformed time on
    // an ordinary day is still refused as no instant.
    const bool wellFormedDay = value.is_string() && std::sscanf(value.get_ref<const std::string &>().c_str(),
                                                                "%4d-%2d-%2dT", &y, &m, &d) == 3
                               && year_month_day{year(y) / m / d}.ok()
                               && (sys_days{year(y) / m / d} <= floor<days>(Instant::min())
                                   || sys_days{year(y) / m / d} >= floor<days>(Instant::max()));
    if (!instant && !wellFormedDay)
        return key + " must be an ISO-8601 instant.";
    const sys_days first{firstDocumentDay};
    const sys_days lastDay = yearAfter(istDayOf(now));
    // Without an instant the day lies at one end of the clock's range, so its year alone tells
    // which side it is on.
    const bool before = instant ? istDayOf(*instant) < first : year(y) < firstDocumentDay.year();
    const bool after = instant ? istDayOf(*instant) > lastDay : !before;
    if (before)
        return field + " cannot be before " + istDateText(first) + ", when GST began.";
    if (after)
        return field + " cannot be more than a year ahead (after " + istDateText(lastDay) + ").";
    return std::nullopt;
}

sys_days GstCalendar::creditNoteDeadline(Instant supply)
{
    // A supply on 10 February 2026 is in the year begun in 2025, so its deadline is 30 November
    // 2026.
    return sys_days{year{financialYearStart(istDayOf(supply)) + 1} / November / 30};
}

bool GstCalendar::creditNoteInTime(Instant supply, Instant now)
{
    // Whole Indian days are compared, so a note recorded late on the deadline day is still in
    // time.
    return istDayOf(now) <= creditNoteDeadline(supply);
}

std::string GstCalendar::financialYearText(Instant supply)
{
    const int start = financialYearStart(istDayOf(supply));
    char text[16];
    // The remainder keeps the second year to two digits: 2099 gives "2099-00".
    std::snprintf(text, sizeof text, "%d-%02d", start, (start + 1) % 100);
    return text;
}

} // namespace devbackend
