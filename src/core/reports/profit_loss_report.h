#pragma once

#include "core/api/json.h"

#include <QDateTime>

// A period's profit and loss as the back-end worked it out, in rupees; netProfit is negative for
// a loss. Nothing is computed on the client.
struct ProfitLossReport {
    QDateTime from;
    QDateTime to;
    double revenue = 0;
    double costOfGoodsSold = 0;
    double grossProfit = 0;
    double totalExpenses = 0;
    double netProfit = 0;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static ProfitLossReport fromJson(const Json &json);
};
