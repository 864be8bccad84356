#include "core/returns/return_models.h"

#include "core/common/json_date_time.h"

Json ReturnItemInput::toJson() const
{
    return Json{{"billItemId", ::toJson(billItemId)}, {"quantity", quantity}};
}

Json CreateReturnInput::toJson() const
{
    Json body{{"billId", ::toJson(billId)}, {"reason", ::toJson(reason)}, {"refundMethod", ::toJson(refundMethod)}};
    if (refundMethod == QLatin1String("ACCOUNT") && accountId)
        body["accountId"] = ::toJson(*accountId);
    Json lines = Json::array();
    for (const ReturnItemInput &item : items)
        lines.push_back(item.toJson());
    body["items"] = std::move(lines);
    return body;
}

ReturnItemResult ReturnItemResult::fromJson(const Json &json)
{
    ReturnItemResult item;
    item.id = jsonString(json, "id");
    item.billItemId = jsonString(json, "billItemId");
    item.productId = jsonString(json, "productId");
    item.productName = jsonString(json, "productName");
    item.quantity = jsonDouble(json, "quantity");
    item.refundAmount = jsonDouble(json, "refundAmount");
    return item;
}

ReturnResult ReturnResult::fromJson(const Json &json)
{
    ReturnResult result;
    result.id = jsonString(json, "id");
    result.billId = jsonString(json, "billId");
    result.invoiceNumber = jsonString(json, "invoiceNumber");
    result.customerName = jsonOptionalString(json, "customerName");
    result.reason = jsonString(json, "reason");
    result.refundMethod = jsonString(json, "refundMethod");
    result.accountId = jsonOptionalString(json, "accountId");
    result.totalRefundAmount = jsonDouble(json, "totalRefundAmount");
    result.createdAt = jsonDateTime(json, "createdAt");
    for (const Json &item : jsonArray(json, "items"))
        result.items.append(ReturnItemResult::fromJson(item));
    if (const Json *note = jsonOptionalObject(json, "creditNote"))
        result.creditNote = CreditNoteResult::fromJson(*note);
    return result;
}
