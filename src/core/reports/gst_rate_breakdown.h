#pragma once

#include "core/api/json.h"

// The totals of one GST rate on one side of the GST report (rupees; the rate in percent).
struct GstRateBreakdown {
    double ratePercent = 0;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double taxAmount = 0; // all GST at this rate, cess apart
    double cessAmount = 0;

    // Every key is required; TypeError for a missing key or a value of another type.
    static GstRateBreakdown fromJson(const Json &json);
};
