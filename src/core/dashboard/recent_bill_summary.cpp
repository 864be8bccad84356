#include "core/dashboard/recent_bill_summary.h"

#include "core/common/json_date_time.h"

RecentBillSummary RecentBillSummary::fromJson(const Json &json)
{
    RecentBillSummary bill;
    bill.id = jsonString(json, "id");
    bill.invoiceNumber = jsonString(json, "invoiceNumber");
    bill.customerName = jsonOptionalString(json, "customerName");
    bill.grandTotal = jsonDouble(json, "grandTotal");
    bill.dueAmount = jsonDouble(json, "dueAmount");
    bill.paymentStatus = jsonString(json, "paymentStatus");
    bill.billDate = jsonDateTime(json, "billDate");
    return bill;
}
