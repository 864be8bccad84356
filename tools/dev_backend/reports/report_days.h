#pragma once

#include "dev_backend/reports/gst_ledger.h"

#include <chrono>
#include <string>

namespace devbackend {

// The India Standard Time calendar day an instant falls on.
std::chrono::sys_days istDayOf(LedgerInstant instant);
// That day as "dd/MM/yyyy", as the report sheets write dates.
std::string istDateText(LedgerInstant instant);
// That day as "dd/MM", the label of a day's bar in a trend.
std::string istDayMonthText(LedgerInstant instant);
// That day's month as "MMM yyyy" ("Apr 2024"), the label of a month's bar in a trend.
std::string istMonthYearText(LedgerInstant instant);

} // namespace devbackend
