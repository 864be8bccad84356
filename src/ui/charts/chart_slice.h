#pragma once

#include <QString>

// One named part of a total in a breakdown chart.
struct ChartSlice {
    QString label;
    double value = 0;
};
