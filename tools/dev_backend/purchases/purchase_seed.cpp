#include "dev_backend/purchases/purchase_book.h"

#include <chrono>
#include <cmath>

namespace devbackend {

namespace {

// Saved suppliers by id, then two named on the spot only. Deccan Wholesale and Mehta Packaging
// have statements of their own (supplier_statement_seed).
struct PurchasingSupplier {
    const char *id; // "" for a supplier typed, not picked
    const char *name;
    bool otherState; // bills IGST
};

const PurchasingSupplier purchasingSuppliers[] = {
    {"sup_3", "Shree Ganesh Distributors", false}, {"sup_4", "Patil Dairy Farm", false},
    {"sup_6", "Annapurna Flour Mills", false}, {"sup_9", "Royal Beverages", false},
    {"sup_12", "Goa Cashew House", true},     {"", "Local Mandi Vendor", false},
    {"", "Bengaluru Agro Traders", true},
};

// Products bought again and again, by id; loose goods come in fractions of a kilo.
const char *const purchasedProducts[] = {"prd_1",  "prd_2",  "prd_3",  "prd_4",  "prd_6",  "prd_7",  "prd_11",
                                    "prd_15", "prd_18", "prd_20", "prd_22", "prd_26", "prd_27", "prd_31"};

std::string purchaseInstant(int day, int hour, int minute)
{
    using namespace std::chrono;
    return isoInstant(sys_days(year(2025) / April / 1) + days(day) + hours(hour) + minutes(minute));
}

} // namespace

PurchaseBook PurchaseBook::demo(const PurchaseReach &reach)
{
    PurchaseBook book;
    constexpr int count = 64;
    constexpr std::size_t supplierCount = std::size(purchasingSuppliers);
    constexpr std::size_t productCount = std::size(purchasedProducts);
    for (int i = 0; i < count; ++i) {
        const PurchasingSupplier &supplier = purchasingSuppliers[std::size_t(i * 4) % supplierCount];
        const int day = i * 60 / count;
        Json body{{"supplierName", supplier.name}};
        if (*supplier.id)
            body["supplierId"] = supplier.id;
        if (i == 17)
            body["referenceNumber"] = "INV 12/A";
        else if (*supplier.id)
            body["referenceNumber"] = "PUR-" + std::to_string(1001 + i);
        // One begins an IST day, as the app dates purchases; the rest fall in the shop's morning.
        body["purchaseDate"] = i == 23 ? purchaseInstant(day, 18, 30) : purchaseInstant(day, 4 + i % 6, 15);
        if (i == 30)
            body["notes"] = "Two cartons arrived damaged; credit promised on the next bill.";

        Json items = Json::array();
        const int lines = 1 + i % 3;
        for (int line = 0; line < lines; ++line) {
            const std::string productId = purchasedProducts[std::size_t(i * 5 + line * 3) % productCount];
            const CatalogStore::Product *product = reach.catalog.product(productId);
            const bool loose = product->unitId == "unit_kg";
            const double quantity = loose ? 2.5 + (i % 4) * 1.25 : double(2 + (i + line) % 5);
            // The catalogue's purchase price, which the purchase then sets again.
            const double rate = product->purchasePrice;
            const double gst = reach.catalog.gstRateOf(*product);
            items.push_back(Json{{"productId", productId},
                                 {"quantity", quantity},
                                 {"purchaseRate", rate},
                                 {"cgstPercent", supplier.otherState ? 0.0 : gst / 2},
                                 {"sgstPercent", supplier.otherState ? 0.0 : gst / 2},
                                 {"igstPercent", supplier.otherState ? gst : 0.0}});
        }
        body["items"] = items;

        const double grand = PurchaseBook::previewOf(items, reach.catalog)["grandTotal"].get<double>();
        switch (i % 3) {
        case 0: // paid in full from the bank
            body["payments"] = Json::array({Json{{"accountId", "acc_hdfc"}, {"amount", grand}}});
            break;
        case 1: // a quarter paid in cash
            body["payments"] = Json::array({Json{{"accountId", "acc_cash"}, {"amount", std::floor(grand / 4)}}});
            break;
        default: // unpaid
            break;
        }
        const std::string when = body["purchaseDate"].get<std::string>();
        book.add(book.priced(body, reach, when), reach, when);
    }
    book.nextReferenceNumber = 1001 + count;
    return book;
}

} // namespace devbackend
