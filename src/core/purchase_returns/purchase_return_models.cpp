#include "core/purchase_returns/purchase_return_models.h"

#include "core/returns/return_body.h"

Json PurchaseReturnItemInput::toJson() const
{
    return returnedLineJson("purchaseItemId", purchaseItemId, quantity);
}

Json CreatePurchaseReturnInput::toJson() const
{
    Json lines = Json::array();
    for (const PurchaseReturnItemInput &item : items)
        lines.push_back(item.toJson());
    return returnBody("purchaseId", purchaseId, reason, refundMethod, accountId, std::move(lines));
}

PurchaseReturnItemResult PurchaseReturnItemResult::fromJson(const Json &json)
{
    PurchaseReturnItemResult item;
    item.readShared(json);
    item.purchaseItemId = jsonString(json, "purchaseItemId");
    return item;
}

PurchaseReturnResult PurchaseReturnResult::fromJson(const Json &json)
{
    PurchaseReturnResult result;
    result.readShared(json);
    result.purchaseId = jsonString(json, "purchaseId");
    result.referenceNumber = jsonOptionalString(json, "referenceNumber");
    result.supplierName = jsonString(json, "supplierName");
    for (const Json &item : jsonArray(json, "items"))
        result.items.append(PurchaseReturnItemResult::fromJson(item));
    if (const Json *note = jsonOptionalObject(json, "debitNote"))
        result.debitNote = DebitNoteResult::fromJson(*note);
    result.debitNoteNumber = jsonOptionalString(json, "debitNoteNumber");
    if (!result.debitNoteNumber && result.debitNote)
        result.debitNoteNumber = result.debitNote->debitNoteNumber;
    return result;
}
