#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace devbackend {

// The dates GST law sets, on India Standard Time days.
struct GstCalendar {
    using Instant = std::chrono::system_clock::time_point;

    // The first day a document or payment may carry: GST began on 1 July 2017.
    static constexpr std::chrono::year_month_day firstDocumentDay{std::chrono::year{2017}, std::chrono::July,
                                                                  std::chrono::day{1}};

    // The one check of a document's or payment's date as a body sends it under key: why it is
    // refused when recorded at now, or nothing. Not an ISO-8601 instant ("<key> must be an
    // ISO-8601 instant."), or, its field named, a day before GST began ("Bill date cannot be before
    // 01/07/2017, when GST began.") or more than a year after today, however far.
    static std::optional<std::string> documentDateProblem(const std::string &field, const std::string &key,
                                                          const nlohmann::ordered_json &value, Instant now);

    // The last day a GST credit note may lower the tax of a supply made at supply: 30 November
    // after the end of the supply's financial year (April to March).
    static std::chrono::sys_days creditNoteDeadline(Instant supply);
    // Whether a credit note recorded at now for a supply made at supply still lowers its tax.
    static bool creditNoteInTime(Instant supply, Instant now);
    // The supply's financial year, "2025-26".
    static std::string financialYearText(Instant supply);
};

} // namespace devbackend
