#pragma once

#include <QString>

// One bar of a trend bar chart: a period's label (a day) and its amount.
struct TrendPoint {
    QString label;
    double value = 0;
};
