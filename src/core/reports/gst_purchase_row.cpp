#include "core/reports/gst_purchase_row.h"

#include "core/reports/report_date_time.h"

GstPurchaseRow GstPurchaseRow::fromJson(const Json &json)
{
    GstPurchaseRow row;
    row.id = jsonString(json, "id");
    row.referenceNumber = jsonOptionalString(json, "referenceNumber");
    row.supplierName = jsonString(json, "supplierName");
    row.purchaseDate = reportDateTime(json, "purchaseDate");
    row.taxableAmount = jsonDouble(json, "taxableAmount");
    row.cgstAmount = jsonDouble(json, "cgstAmount");
    row.sgstAmount = jsonDouble(json, "sgstAmount");
    row.igstAmount = jsonDouble(json, "igstAmount");
    row.taxAmount = jsonDouble(json, "taxAmount");
    row.grandTotal = jsonDouble(json, "grandTotal");
    return row;
}
