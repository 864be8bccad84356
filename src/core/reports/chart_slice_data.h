#pragma once

#include "core/api/json.h"

#include <QString>

// One slice of a donut chart or one bar of a trend chart: its label as sent and its amount in
// rupees.
struct ChartSliceData {
    QString label;
    double value = 0;

    // TypeError for a missing key or a value of another type.
    static ChartSliceData fromJson(const Json &json);
};
