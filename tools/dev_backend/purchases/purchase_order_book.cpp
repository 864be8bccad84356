#include "dev_backend/purchases/purchase_order_book.h"

#include <algorithm>

namespace devbackend {

namespace {

const char *const orderKeys[] = {"supplierId", "supplierName", "supplierPhone", "supplierGstin", "items", "notes"};

} // namespace

Json *PurchaseOrderBook::find(const std::string &id)
{
    const auto it = std::find_if(orders.begin(), orders.end(), [&id](const Json &o) { return o["id"] == id; });
    return it == orders.end() ? nullptr : &*it;
}

Json &PurchaseOrderBook::create(const Json &body, PurchaseBook &purchases, const PurchaseReach &reach,
                                const std::string &now)
{
    // An order has no reference, no date of its own and no payments: only what it names is read.
    Json input{{"purchaseDate", now}};
    for (const char *key : orderKeys) {
        if (const auto it = body.find(key); it != body.end())
            input[key] = *it;
    }
    Json record = purchases.priced(input, reach, now);
    record["id"] = "po_" + std::to_string(nextId++);
    record["type"] = "PURCHASE_ORDER";
    orders.push_back(std::move(record));
    return orders.back();
}

Json &PurchaseOrderBook::convert(Json &order, PurchaseBook &purchases, const PurchaseReach &reach,
                                 const std::string &now)
{
    if (order["convertedToPurchaseId"].is_string())
        throw PurchaseOrderConflict("This purchase order has already been converted.");
    Json items = Json::array();
    for (const Json &line : order["items"])
        items.push_back(Json{{"productId", line["productId"]},
                             {"quantity", line["quantity"]},
                             {"purchaseRate", line["purchaseRateAtPurchase"]},
                             {"cgstPercent", line["cgstPercent"]},
                             {"sgstPercent", line["sgstPercent"]},
                             {"igstPercent", line["igstPercent"]}});
    Json body{{"supplierId", order["supplierId"]},         {"supplierName", order["supplierName"]},
              {"supplierPhone", order["supplierPhone"]},   {"supplierGstin", order["supplierGstin"]},
              {"referenceNumber", purchases.nextReference()}, {"purchaseDate", now},
              {"items", items},                            {"notes", order["notes"]}};
    Json &purchase = purchases.add(purchases.priced(body, reach, now), reach, now);
    ++purchases.nextReferenceNumber;
    order["convertedToPurchaseId"] = purchase["id"];
    return purchase;
}

} // namespace devbackend
