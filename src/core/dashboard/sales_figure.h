#pragma once

#include "core/api/json.h"

// The bills of one span (today, a month): how many and their total.
struct SalesFigure {
    qint64 count = 0;
    double total = 0;

    // TypeError for a missing key, a count that is no JSON integer or a total that is no number.
    static SalesFigure fromJson(const Json &json);
};
