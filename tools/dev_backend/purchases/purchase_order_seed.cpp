#include "dev_backend/purchases/purchase_order_book.h"

#include "dev_backend/billing/bill_store.h"

#include <chrono>

namespace devbackend {

namespace {

struct SeedOrder {
    const char *supplierId; // "" for a supplier typed, not picked
    const char *supplierName;
    bool otherState; // all IGST
    const char *productIds[3];
    double quantities[3];
    const char *notes;
};

const SeedOrder pendingOrders[] = {
    {"sup_3", "Shree Ganesh Distributors", false, {"prd_1", "prd_2", nullptr}, {10, 6, 0}, nullptr},
    {"sup_6", "Annapurna Flour Mills", false, {"prd_11", nullptr, nullptr}, {12.5, 0, 0}, "Deliver before Diwali."},
    {"sup_12", "Goa Cashew House", true, {"prd_15", "prd_18", "prd_20"}, {5, 4, 8}, nullptr},
    {"", "Local Mandi Vendor", false, {"prd_22", nullptr, nullptr}, {20, 0, 0}, nullptr},
    {"sup_9", "Royal Beverages", false, {"prd_26", "prd_27", nullptr}, {24, 12, 0}, nullptr},
};

std::string orderInstant(int day, int hour)
{
    using namespace std::chrono;
    return isoInstant(sys_days(year(2025) / May / 26) + days(day) + hours(hour) + minutes(40));
}

} // namespace

PurchaseOrderBook PurchaseOrderBook::demo(PurchaseBook &purchases, const PurchaseReach &reach)
{
    PurchaseOrderBook book;
    // Two placed before seeded purchases of the same goods and turned into them.
    for (const std::size_t made : {std::size_t(20), std::size_t(40)}) {
        const Json &purchase = purchases.purchases.at(made);
        Json body{{"supplierId", purchase["supplierId"]}, {"supplierName", purchase["supplierName"]}};
        Json items = Json::array();
        for (const Json &line : purchase["items"])
            items.push_back(Json{{"productId", line["productId"]},
                                 {"quantity", line["quantity"]},
                                 {"purchaseRate", line["purchaseRateAtPurchase"]},
                                 {"cgstPercent", line["cgstPercent"]},
                                 {"sgstPercent", line["sgstPercent"]},
                                 {"igstPercent", line["igstPercent"]}});
        body["items"] = items;
        const std::string placed = isoInstant(*parseInstant(purchase["purchaseDate"].get<std::string>())
                                              - std::chrono::hours(72));
        Json &order = book.create(body, purchases, reach, placed);
        order["convertedToPurchaseId"] = purchase["id"];
    }
    int day = 0;
    for (const SeedOrder &seed : pendingOrders) {
        Json body{{"supplierName", seed.supplierName}};
        if (*seed.supplierId)
            body["supplierId"] = seed.supplierId;
        if (seed.notes)
            body["notes"] = seed.notes;
        Json items = Json::array();
        for (int i = 0; i < 3 && seed.productIds[i]; ++i) {
            const CatalogStore::Product *product = reach.catalog.product(seed.productIds[i]);
            const double gst = reach.catalog.gstRateOf(*product);
            items.push_back(Json{{"productId", product->id},
                                 {"quantity", seed.quantities[i]},
                                 {"purchaseRate", product->purchasePrice},
                                 {"cgstPercent", seed.otherState ? 0.0 : gst / 2},
                                 {"sgstPercent", seed.otherState ? 0.0 : gst / 2},
                                 {"igstPercent", seed.otherState ? gst : 0.0}});
        }
        body["items"] = items;
        book.create(body, purchases, reach, orderInstant(day++, 5));
    }
    return book;
}

} // namespace devbackend
