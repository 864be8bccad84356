#pragma once

#include "core/api/json.h"

#include <QString>

#include <optional>

// The sales of one HSN/SAC code in a period, as the back-end summed them (amounts in rupees).
// The HSN/SAC lists of the GST returns hold the same rows.
struct HsnSacSummaryRow {
    // None for sales of products without a code; an empty text stays empty.
    std::optional<QString> hsnSacCode;
    double totalQuantity = 0;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double totalTax = 0;
    double totalValue = 0;

    // Every key but the code is required; TypeError for a missing key or a value of another type.
    static HsnSacSummaryRow fromJson(const Json &json);
};
