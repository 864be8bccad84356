/*
 * Reads one consolidated B2C row, for one rate and kind of supply, from JSON; amounts keep their
 * sign, so a row that credit notes exceed stays negative.
 */
#include "core/reports/gstr1_b2c_row.h"

Gstr1B2cRow Gstr1B2cRow::fromJson(const Json &json)
{
    Gstr1B2cRow row;
    row.isInterstate = jsonBool(json, "isInterstate");
    row.ratePercent = jsonDouble(json, "ratePercent");
    row.invoiceCount = jsonInt(json, "invoiceCount");
    row.taxableAmount = jsonDouble(json, "taxableAmount");
    row.cgstAmount = jsonDouble(json, "cgstAmount");
    row.sgstAmount = jsonDouble(json, "sgstAmount");
    row.igstAmount = jsonDouble(json, "igstAmount");
    row.cessAmount = jsonDouble(json, "cessAmount");
    row.totalValue = jsonDouble(json, "totalValue");
    return row;
}
