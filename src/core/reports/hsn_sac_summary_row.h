#pragma once

#include "core/api/json.h"

#include <QString>

#include <optional>

// The sales of one HSN/SAC code in one unit at one rate in a period, as the back-end summed them
// (amounts in rupees). The HSN/SAC lists of the GST returns hold the same rows.
struct HsnSacSummaryRow {
    // None for sales of products without a code; an empty text stays empty.
    std::optional<QString> hsnSacCode;
    // The unit the quantity is counted in; none for products without one.
    std::optional<QString> unit;
    double ratePercent = 0;
    double totalQuantity = 0;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double totalTax = 0;
    double totalValue = 0;

    // Every key but the code and the unit is required; TypeError for a missing key or a value of
    // another type.
    static HsnSacSummaryRow fromJson(const Json &json);
};
