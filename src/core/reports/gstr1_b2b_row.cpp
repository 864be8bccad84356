/*
 * Reads one invoice-and-rate row of sales to registered customers from JSON.
 */
#include "core/reports/gstr1_b2b_row.h"

#include "core/reports/report_date_time.h"

Gstr1B2bRow Gstr1B2bRow::fromJson(const Json &json)
{
    Gstr1B2bRow row;
    row.billId = jsonString(json, "billId");
    row.invoiceNumber = jsonString(json, "invoiceNumber");
    row.billDate = reportDateTime(json, "billDate");
    row.customerName = jsonString(json, "customerName");
    row.customerGstin = jsonString(json, "customerGstin");
    row.ratePercent = jsonDouble(json, "ratePercent");
    row.taxableAmount = jsonDouble(json, "taxableAmount");
    row.cgstAmount = jsonDouble(json, "cgstAmount");
    row.sgstAmount = jsonDouble(json, "sgstAmount");
    row.igstAmount = jsonDouble(json, "igstAmount");
    row.cessAmount = jsonDouble(json, "cessAmount");
    // Not to be summed over rows: an invoice with lines at 5% and 18% gives two rows that both
    // carry its full value.
    row.invoiceValue = jsonDouble(json, "invoiceValue");
    return row;
}
