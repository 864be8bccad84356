#pragma once

#include "core/api/json.h"

// The current month's tax summary. Nothing on screen reads its figures: the reports overview
// only needs the fetch to come back whole, so the record keeps no values and its parse is
// the check.
struct TaxSummaryReport {
    // Every key is required; TypeError or FormatError for a reply of another shape.
    static TaxSummaryReport fromJson(const Json &json);
};
