#include "core/reports/hsn_sac_summary_row.h"

HsnSacSummaryRow HsnSacSummaryRow::fromJson(const Json &json)
{
    HsnSacSummaryRow row;
    row.hsnSacCode = jsonOptionalString(json, "hsnSacCode");
    row.unit = jsonOptionalString(json, "unit");
    row.ratePercent = jsonDouble(json, "ratePercent");
    row.totalQuantity = jsonDouble(json, "totalQuantity");
    row.taxableAmount = jsonDouble(json, "taxableAmount");
    row.cgstAmount = jsonDouble(json, "cgstAmount");
    row.sgstAmount = jsonDouble(json, "sgstAmount");
    row.igstAmount = jsonDouble(json, "igstAmount");
    row.cessAmount = jsonDouble(json, "cessAmount");
    row.totalTax = jsonDouble(json, "totalTax");
    row.totalValue = jsonDouble(json, "totalValue");
    return row;
}
