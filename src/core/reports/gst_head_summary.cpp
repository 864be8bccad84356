#include "core/reports/gst_head_summary.h"

GstHeadSummary GstHeadSummary::fromJson(const Json &json)
{
    GstHeadSummary head;
    head.collected = jsonDouble(json, "collected");
    head.paid = jsonDouble(json, "paid");
    head.netPayable = jsonDouble(json, "netPayable");
    return head;
}
