/*
 * Fills one demo shop's books with purchases, bills and returns for the GST reports to show. The
 * seeders build JSON bodies and hand them to the store's own books, which price them and then add
 * them; returns are recorded against documents already in those books. The small examples share
 * one instant early today in India, while seedBusyYear spreads its documents over the previous
 * financial year. seedReturnExamples looks up what seedGstExamples and seedGstr1Examples left
 * behind, so it has to run after both.
 */
#include "dev_backend/server/gst_demo_seed.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>

namespace devbackend {

namespace {

constexpr const char *demoStoreId = "org_1";
// India is 5 h 30 min ahead of UTC. Add this before taking a calendar day and subtract it again to
// get back to an instant.
constexpr auto istOffset = std::chrono::minutes(330);

PurchaseReach demoPurchaseReach(DemoStore &store)
{
    return {store.catalogs[demoStoreId], store.supplierBooks[demoStoreId], store.accountBooks[demoStoreId]};
}

// Prices the body, adds the result and then moves its stock, all under the same time. What comes
// back is the stored record itself, not a copy.
const Json &addSeededBill(DemoStore &store, const Json &body, const std::string &when)
{
    BillStore &bills = store.billsOf(demoStoreId);
    Json &organization = store.organizations[demoStoreId].record;
    const BillStore::Author author{"usr_1", "Ramesh Sharma"};
    const Json &record =
        bills.add("bills", bills.priced("bills", body, store.catalogs[demoStoreId], organization, author, when),
                  organization, when)
            .record;
    // This has to follow the add, because the movement's id is built from the stored bill's id.
    BillStore::moveStock(store.catalogs[demoStoreId], record, -1, "stk_" + record["id"].get<std::string>(), when);
    return record;
}

// The first active product of the tax group.
const CatalogStore::Product &productTaxedAt(const CatalogStore &catalog, const char *taxGroupId)
{
    // Catalogue order decides which product is taken, so reordering the catalogue changes the
    // seeded lines but not their tax group.
    for (const CatalogStore::Product &product : catalog.products) {
        if (product.isActive && product.taxGroupId == taxGroupId)
            return product;
    }
    throw std::logic_error(std::string("the demo catalogue has nothing under ") + taxGroupId);
}

Json saleLine(const CatalogStore &catalog, const char *taxGroupId, int quantity)
{
    return Json{{"productId", productTaxedAt(catalog, taxGroupId).id}, {"quantity", quantity}};
}

// Today in India a few minutes after midnight, never after now.
std::string gstSeedInstant(DemoStore::TimePoint now)
{
    using namespace std::chrono;
    // The day is cut off on the Indian clock: 20:00 UTC on 4 May is 01:30 on 5 May in India, so
    // the day is 5 May, and five past its midnight is 18:35 UTC on 4 May.
    const auto istToday = floor<days>(now + istOffset);
    // Just after midnight the fixed time is still ahead, so a minute before now is taken instead:
    // at 00:03 in India the result is 00:02.
    return isoInstant(std::min<system_clock::time_point>(istToday - istOffset + minutes(5), now - minutes(1)));
}

void addSeededPurchase(DemoStore &store, const Json &body, const std::string &when)
{
    PurchaseBook &purchases = store.purchaseBooks[demoStoreId];
    const PurchaseReach reach = demoPurchaseReach(store);
    purchases.add(purchases.priced(body, reach, when), reach, when);
}

// The caller's flag alone decides the tax heads; no GSTIN is looked at. At 18 % a purchase within
// the state carries 9 % CGST and 9 % SGST, and one from another state 18 % IGST.
Json purchaseLine(const CatalogStore &catalog, const CatalogStore::Product &product, double quantity, bool otherState)
{
    const double gst = catalog.gstRateOf(product);
    return Json{{"productId", product.id},
                {"quantity", quantity},
                {"purchaseRate", product.purchasePrice},
                {"cgstPercent", otherState ? 0.0 : gst / 2},
                {"sgstPercent", otherState ? 0.0 : gst / 2},
                {"igstPercent", otherState ? gst : 0.0}};
}

} // namespace

void seedGstExamples(DemoStore &store, DemoStore::TimePoint now)
{
    const std::string when = gstSeedInstant(now);
    const CatalogStore &catalog = store.catalogs[demoStoreId];
    const CatalogStore::Product *soap = store.catalogs[demoStoreId].product("prd_25");
    // seedReturnExamples finds this purchase by its reference number and sends back part of its
    // first line, so a change to either must be made there too.
    addSeededPurchase(store,
                      Json{{"supplierId", "sup_12"},
                           {"supplierName", "Goa Cashew House"},
                           {"supplierGstin", "30AAGFG4411K1ZT"},
                           {"referenceNumber", "GCH/2291"},
                           {"purchaseDate", when},
                           {"items", Json::array({purchaseLine(catalog, *soap, 200, true)})}},
                      when);
}

void seedGstr1Examples(DemoStore &store, DemoStore::TimePoint now)
{
    const std::string when = gstSeedInstant(now);
    const CatalogStore &catalog = store.catalogs[demoStoreId];
    // Without a customer id the key is left out of the body altogether, which makes the bill a
    // walk-in sale.
    const auto bill = [&](std::optional<std::string> customerId, Json items) {
        Json body{{"items", std::move(items)}, {"taxMode", "WITH_GST"}, {"billDate", when}};
        if (customerId)
            body["customerId"] = *customerId;
        // Its id: later bills may move the store's records.
        return addSeededBill(store, body, when)["id"].get<std::string>();
    };
    // Salt & Spice Traders (27…) and Meena Stores (29…). Their notes come off the bills' dues.
    const std::string sameStateId =
        bill("cus_3", Json::array({saleLine(catalog, "tg_5", 4), saleLine(catalog, "tg_18", 6)}));
    const std::string otherStateId = bill("cus_5", Json::array({saleLine(catalog, "tg_18", 3)}));
    // The id isn't kept, since no return is made here; seedReturnExamples later finds the bill by
    // its null customer.
    bill(std::nullopt,
         Json::array({saleLine(catalog, "tg_0", 2), saleLine(catalog, "tg_0_25", 1), saleLine(catalog, "tg_3", 1)}));

    BillStore &bills = store.billsOf(demoStoreId);
    ReturnBook &returns = store.returnBooks[demoStoreId];
    const ReturnBook::Books books{store.catalogs[demoStoreId], store.accountBooks[demoStoreId],
                                  store.customerBooks[demoStoreId], bills};
    for (const auto &[id, reason] : {std::pair{sameStateId, "Damaged packet"}, std::pair{otherStateId, "Wrong flavour"}}) {
        // Looked up only now that all three bills are in, because the return is handed pointers
        // into the stored record. One unit of the first line comes back: one of four on the first
        // bill, one of three on the second.
        Json &seeded = bills.find("bills", id)->record;
        returns.record(seeded, {{&seeded["items"][0], 1}}, reason, "CREDIT_NOTE", std::nullopt, books, when);
    }
}

void seedGstr2Examples(DemoStore &store, DemoStore::TimePoint now)
{
    const std::pair<const char *, const char *> registered[] = {
        {"sup_3", "27AAGFS3371C1ZC"}, {"sup_5", "27ABBPK5623D1Z1"}, {"sup_6", "27AAACA9132F1ZX"},
        {"sup_7", "27AAKCS2284H1Z2"}, {"sup_8", "29AAJFB6625M1ZY"}, {"sup_9", "27AADCR4410N1Z9"},
    };
    SupplierBook &suppliers = store.supplierBooks[demoStoreId];
    for (const auto &[id, gstin] : registered) {
        // A supplier the book doesn't hold is passed over, so the list may name more than a store
        // has.
        if (PartyRecord *supplier = suppliers.supplier(id))
            supplier->gstin = gstin;
    }

    const std::string when = gstSeedInstant(now);
    const CatalogStore &catalog = store.catalogs[demoStoreId];
    const auto line = [&](const char *taxGroupId, double quantity, bool otherState) {
        return purchaseLine(catalog, productTaxedAt(catalog, taxGroupId), quantity, otherState);
    };
    addSeededPurchase(store,
                      Json{{"supplierId", "sup_3"},
                           {"supplierName", "Shree Ganesh Distributors"},
                           {"purchaseDate", when},
                           {"items", Json::array({line("tg_0_25", 2, false), line("tg_18", 12, false)})}},
                      when);
    // No supplierId, so the supplier exists only as typed on this purchase.
    addSeededPurchase(store,
                      Json{{"supplierName", "Hubballi Coir Works"},
                           {"supplierGstin", "29AAHFH7719Q1ZH"},
                           {"referenceNumber", "HCW/118"},
                           {"purchaseDate", when},
                           {"items", Json::array({line("tg_12", 6, true)})}},
                      when);
    addSeededPurchase(store,
                      Json{{"supplierName", "Sunday Market Vendor"},
                           {"purchaseDate", when},
                           {"items", Json::array({line("tg_5", 10, false), line("tg_0", 8, false)})}},
                      when);
    // Neither a saved supplier nor a GSTIN, yet taxed as from another state: the IGST comes from
    // the flag given to the line.
    addSeededPurchase(store,
                      Json{{"supplierName", "Belagavi Jaggery Stall"},
                           {"purchaseDate", when},
                           {"items", Json::array({line("tg_5", 4, true)})}},
                      when);
}

void seedBusyYear(DemoStore &store, DemoStore::TimePoint now)
{
    using namespace std::chrono;
    const year_month_day istToday{floor<days>(now + istOffset)};
    // With today 10 February 2026 this is 2025, so the year filled runs from 1 April 2024 to 31
    // March 2025.
    const int thisFinancialYear = int(istToday.year()) - (istToday.month() < April ? 1 : 0);
    const sys_days firstDay = sys_days(year(thisFinancialYear - 1) / April / 1);
    const auto yearLength = duration_cast<minutes>(sys_days(year(thisFinancialYear) / April / 1) - firstDay);
    // The n-th of count events of the year, as an IST wall-clock minute turned into an instant.
    const auto spread = [&](int n, int count) {
        // Multiplying before dividing rounds each event by itself, so no error builds up over the
        // year. With 12,000 bills in 525,600 minutes they stand 43.8 minutes apart: bill 0 falls
        // at 00:00 and bill 1 at 00:43 on 1 April. As n stays below count, none reaches the next
        // year.
        return isoInstant(firstDay + yearLength * n / count - istOffset);
    };

    const CatalogStore &catalog = store.catalogs[demoStoreId];
    // Goods by GST rate, so a bill can take one to four different rates.
    std::map<double, std::vector<const CatalogStore::Product *>> byRate;
    // The groups hold pointers into the catalogue's product list, so nothing may add or remove
    // products until both loops below are done.
    for (const CatalogStore::Product &product : catalog.products) {
        if (product.isActive)
            byRate[catalog.gstRateOf(product)].push_back(&product);
    }
    // The map's groups in rising order of rate, made reachable by index. That fixed order helps
    // the same now give the same data.
    std::vector<const std::vector<const CatalogStore::Product *> *> rates;
    for (const auto &[rate, products] : byRate)
        rates.push_back(&products);

    std::vector<std::string> customers;
    for (const PartyRecord &customer : store.customerBooks[demoStoreId].customers) {
        // Customers without a GSTIN, or with one from a third state, are left out of the busy
        // year.
        if (customer.gstin && (customer.gstin->starts_with("27") || customer.gstin->starts_with("29")))
            customers.push_back(customer.id);
    }

    constexpr int busyBills = 12'000;
    for (int i = 0; i < busyBills; ++i) {
        const std::size_t lineCount = 1 + std::size_t(i) % 4;
        Json items = Json::array();
        for (std::size_t line = 0; line < lineCount; ++line) {
            // The rate moves on by 7 with each bill and by 3 with each line, wrapping at the
            // number of rates. With eight rates, bill 1 has two lines and takes the rates at 7 and
            // 2.
            const auto &products = *rates[(std::size_t(i) * 7 + line * 3) % rates.size()];
            // Dividing by 3 keeps the starting product number for three bills running, while the
            // rate above changes on its own step.
            const CatalogStore::Product *product = products[(std::size_t(i) / 3 + line) % products.size()];
            items.push_back(Json{{"productId", product->id}, {"quantity", 1 + (i + int(line)) % 5}});
        }
        const std::string when = spread(i, busyBills);
        Json body{{"items", std::move(items)}, {"taxMode", "WITH_GST"}, {"billDate", when}};
        // Two sales in five are walk-ins; the rest go to customers in either state in turn.
        if (i % 5 >= 2 && !customers.empty())
            body["customerId"] = customers[std::size_t(i) % customers.size()];
        addSeededBill(store, body, when);
    }

    const std::vector<PartyRecord> &suppliers = store.supplierBooks[demoStoreId].suppliers;
    constexpr int busyPurchases = 3'000;
    for (int i = 0; i < busyPurchases; ++i) {
        // Purchases 3, 7, 11 and so on come from another state, whichever supplier they name
        // below.
        const bool otherState = i % 4 == 3;
        const std::string when = spread(i, busyPurchases);
        Json items = Json::array();
        for (int line = 0; line < 1 + i % 3; ++line) {
            // Lines of one purchase take neighbouring rates, and the next purchase starts five
            // further on.
            const auto &products = *rates[std::size_t(i * 5 + line) % rates.size()];
            const CatalogStore::Product *product = products[std::size_t(i + line) % products.size()];
            items.push_back(purchaseLine(catalog, *product, 5 + (i + line) % 20, otherState));
        }
        Json body{{"purchaseDate", when}, {"items", std::move(items)}};
        // One purchase in six has a typed-only supplier and no reference number, 500 in all.
        if (i % 6 == 5) {
            body["supplierName"] = "Bengaluru Agro Traders";
        } else {
            const PartyRecord &supplier = suppliers[std::size_t(i) % suppliers.size()];
            body["supplierId"] = supplier.id;
            body["supplierName"] = supplier.name;
            // The number follows i and so has gaps: purchase 5 has no reference, so BY-10006 is
            // never used, and the last purchase, typed-only too, leaves BY-12999 as the highest.
            body["referenceNumber"] = "BY-" + std::to_string(10001 + i);
        }
        addSeededPurchase(store, body, when);
    }
}

void seedReturnExamples(DemoStore &store, DemoStore::TimePoint now)
{
    const std::string when = gstSeedInstant(now);
    Json *cashews = nullptr;
    // The search runs to the end, so the last match wins; a purchase with a null reference doesn't
    // match.
    for (Json &purchase : store.purchaseBooks[demoStoreId].purchases) {
        if (purchase["referenceNumber"] == "GCH/2291")
            cashews = &purchase;
    }
    Json *walkIn = nullptr;
    // Here too the last match wins, so walk-in bills added after those of seedGstr1Examples would
    // be taken instead.
    for (BillStore::Document &document : store.billsOf(demoStoreId).documents) {
        if (document.family == "bills" && document.record["customerId"].is_null())
            walkIn = &document.record;
    }
    // Both documents are needed: if either is missing, neither return is recorded.
    if (!cashews || !walkIn)
        return;
    // The store's own documents, since the debit note and what was not paid for come off their dues.
    Json &purchase = *cashews;
    Json &bill = *walkIn;
    const PurchaseReturnBook::Books purchaseBooks{store.catalogs[demoStoreId], store.accountBooks[demoStoreId]};
    // Ten of the 200 units bought go back. A debit note names no account, whereas the refund below
    // has to say which account pays it.
    store.purchaseReturnBooks[demoStoreId].record(purchase, {{&purchase["items"][0], 10}}, "Cracked bars",
                                                  "DEBIT_NOTE", std::nullopt, purchaseBooks, when);
    const ReturnBook::Books saleBooks{store.catalogs[demoStoreId], store.accountBooks[demoStoreId],
                                      store.customerBooks[demoStoreId], store.billsOf(demoStoreId)};
    store.returnBooks[demoStoreId].record(bill, {{&bill["items"][0], 1}}, "Changed mind", "ACCOUNT",
                                          std::string("acc_cash"), saleBooks, when);
}

} // namespace devbackend
