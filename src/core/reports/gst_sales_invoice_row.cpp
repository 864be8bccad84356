/*
 * Reads one sales bill of the GST report from JSON, taking its tax and grand total as sent.
 */
#include "core/reports/gst_sales_invoice_row.h"

#include "core/reports/report_date_time.h"

GstSalesInvoiceRow GstSalesInvoiceRow::fromJson(const Json &json)
{
    GstSalesInvoiceRow row;
    row.id = jsonString(json, "id");
    row.invoiceNumber = jsonString(json, "invoiceNumber");
    // Kept optional so that a sale without a customer name does not fail the whole row.
    row.customerName = jsonOptionalString(json, "customerName");
    row.billDate = reportDateTime(json, "billDate");
    row.taxableAmount = jsonDouble(json, "taxableAmount");
    row.cgstAmount = jsonDouble(json, "cgstAmount");
    row.sgstAmount = jsonDouble(json, "sgstAmount");
    row.igstAmount = jsonDouble(json, "igstAmount");
    row.taxAmount = jsonDouble(json, "taxAmount");
    row.cessAmount = jsonDouble(json, "cessAmount");
    row.grandTotal = jsonDouble(json, "grandTotal");
    return row;
}
