#include "core/returns/return_models.h"

#include "core/returns/return_body.h"

Json ReturnItemInput::toJson() const
{
    return returnedLineJson("billItemId", billItemId, quantity);
}

Json CreateReturnInput::toJson() const
{
    Json lines = Json::array();
    for (const ReturnItemInput &item : items)
        lines.push_back(item.toJson());
    return returnBody("billId", billId, reason, refundMethod, accountId, std::move(lines));
}

ReturnItemResult ReturnItemResult::fromJson(const Json &json)
{
    ReturnItemResult item;
    item.readShared(json);
    item.billItemId = jsonString(json, "billItemId");
    return item;
}

ReturnResult ReturnResult::fromJson(const Json &json)
{
    ReturnResult result;
    result.readShared(json);
    result.billId = jsonString(json, "billId");
    result.invoiceNumber = jsonString(json, "invoiceNumber");
    result.customerName = jsonOptionalString(json, "customerName");
    for (const Json &item : jsonArray(json, "items"))
        result.items.append(ReturnItemResult::fromJson(item));
    if (const Json *note = jsonOptionalObject(json, "creditNote"))
        result.creditNote = CreditNoteResult::fromJson(*note);
    result.creditNoteNumber = jsonOptionalString(json, "creditNoteNumber");
    if (!result.creditNoteNumber && result.creditNote)
        result.creditNoteNumber = result.creditNote->creditNoteNumber;
    return result;
}
