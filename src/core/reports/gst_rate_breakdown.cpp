#include "core/reports/gst_rate_breakdown.h"

GstRateBreakdown GstRateBreakdown::fromJson(const Json &json)
{
    GstRateBreakdown rate;
    rate.ratePercent = jsonDouble(json, "ratePercent");
    rate.taxableAmount = jsonDouble(json, "taxableAmount");
    rate.cgstAmount = jsonDouble(json, "cgstAmount");
    rate.sgstAmount = jsonDouble(json, "sgstAmount");
    rate.igstAmount = jsonDouble(json, "igstAmount");
    rate.taxAmount = jsonDouble(json, "taxAmount");
    rate.cessAmount = jsonDouble(json, "cessAmount");
    return rate;
}
