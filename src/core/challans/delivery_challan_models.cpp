#include "core/challans/delivery_challan_models.h"

#include "core/common/json_date_time.h"

DeliveryChallanListItem DeliveryChallanListItem::fromJson(const Json &json)
{
    DeliveryChallanListItem item;
    item.id = jsonString(json, "id");
    item.challanNumber = jsonString(json, "challanNumber");
    item.customerName = jsonOptionalString(json, "customerName");
    item.challanDate = jsonDateTime(json, "challanDate");
    item.status = jsonString(json, "status");
    item.itemCount = jsonInt(json, "itemCount");
    return item;
}

DeliveryChallanPage DeliveryChallanPage::fromJson(const Json &json)
{
    DeliveryChallanPage page;
    page.items = listOf<DeliveryChallanListItem>(jsonArray(json, "items"));
    page.total = jsonInt(json, "total");
    return page;
}

DeliveryChallanItemView DeliveryChallanItemView::fromJson(const Json &json)
{
    DeliveryChallanItemView item;
    jsonString(json, "id");
    item.productId = jsonString(json, "productId");
    item.productName = jsonString(json, "productName");
    item.quantity = jsonDouble(json, "quantity");
    return item;
}

DeliveryChallan DeliveryChallan::fromJson(const Json &json)
{
    DeliveryChallan challan;
    challan.id = jsonString(json, "id");
    challan.challanNumber = jsonString(json, "challanNumber");
    challan.customerId = jsonOptionalString(json, "customerId");
    challan.customerName = jsonOptionalString(json, "customerName");
    challan.challanDate = jsonDateTime(json, "challanDate");
    challan.status = jsonString(json, "status");
    challan.convertedToBillId = jsonOptionalString(json, "convertedToBillId");
    challan.notes = jsonOptionalString(json, "notes");
    challan.items = listOf<DeliveryChallanItemView>(jsonArray(json, "items"));
    return challan;
}

Json DeliveryChallanCartLine::toJson() const
{
    return Json{{"productId", ::toJson(productId)}, {"quantity", quantity}};
}

Json CreateDeliveryChallanInput::toJson() const
{
    Json body = Json::object();
    if (customerId)
        body["customerId"] = ::toJson(*customerId);
    Json lines = Json::array();
    for (const DeliveryChallanCartLine &line : items)
        lines.push_back(line.toJson());
    body["items"] = std::move(lines);
    if (notes && !notes->isEmpty())
        body["notes"] = ::toJson(*notes);
    return body;
}
