#pragma once

#include "core/api/json.h"

// One GST head's figures as the back-end computed them (rupees): collected on sales, paid on
// purchases and the net, which is payable at zero or more and below it a credit carried forward. Heads are never
// netted against each other.
struct GstHeadSummary {
    double collected = 0;
    double paid = 0;
    double netPayable = 0;

    // Every key is required; TypeError for a missing key or a value of another type.
    static GstHeadSummary fromJson(const Json &json);
};
