#include "dev_backend/billing/challan_book.h"

#include <algorithm>
#include <chrono>

namespace devbackend {

Json *ChallanBook::find(const std::string &id)
{
    for (Json &challan : challans) {
        if (challan["id"] == id)
            return &challan;
    }
    return nullptr;
}

Json &ChallanBook::add(const PartyRecord *customer, const std::vector<Line> &lines,
                       const std::optional<std::string> &notes, const std::string &now)
{
    Json items = Json::array();
    for (const auto &[product, quantity] : lines) {
        items.push_back(Json{{"id", "dci_" + std::to_string(nextId++)},
                             {"productId", product->id},
                             {"productName", product->name},
                             {"quantity", quantity}});
    }
    challans.push_back(Json{
        {"id", "dch_" + std::to_string(nextId++)},
        {"challanNumber", "DC-" + std::to_string(nextSequence++)},
        {"customerId", customer ? Json(customer->id) : Json(nullptr)},
        {"customerName", customer ? Json(customer->name) : Json(nullptr)},
        {"challanDate", now},
        {"status", "OPEN"},
        {"convertedToBillId", nullptr},
        {"notes", notes ? Json(*notes) : Json(nullptr)},
        {"items", std::move(items)},
    });
    return challans.back();
}

ChallanBook ChallanBook::demo(CatalogStore &catalog, CustomerBook &customers, const BillStore &bills)
{
    // A challan to be filed: when, for whom, what, and what became of it.
    struct Filed {
        std::string date;
        const PartyRecord *customer; // null for a walk-in
        std::vector<Line> lines;
        std::optional<std::string> notes;
        std::string status;
        std::optional<std::string> billId;
    };
    struct Seed {
        const char *customerId; // "" for a walk-in
        std::vector<std::pair<int, double>> lines; // product number, quantity
        const char *notes;      // "" for none
        const char *status;
        int daysBack;
    };
    const Seed seeds[] = {
        {"cus_2", {{6, 3}, {3, 12.5}}, "", "CANCELLED", 26},
        {"cus_1", {{2, 4}, {5, 0.75}, {4, 2}}, "", "OPEN", 20},
        {"", {{9, 1.25}}, "Customer collects the rest later.", "OPEN", 16},
        {"cus_4", {{14, 2}}, "", "OPEN", 12},
        {"cus_3", {{22, 8}, {23, 8}}, "Canteen restock.", "OPEN", 9},
        {"cus_5", {{26, 3}}, "", "OPEN", 6},
        {"", {{26, 0.5}, {11, 1}}, "", "OPEN", 3},
        {"cus_3", {{24, 6}, {25, 2}}, "Deliver before the festival.", "OPEN", 1},
    };
    using namespace std::chrono;
    const auto istToday = floor<days>(system_clock::now() + minutes(330));
    std::vector<Filed> filed;
    for (size_t i = 0; i < std::size(seeds); ++i) {
        const Seed &seed = seeds[i];
        Filed challan{isoInstant(istToday - days(seed.daysBack) + minutes(600 + int(i) * 37) - minutes(330)),
                      *seed.customerId ? customers.customer(seed.customerId) : nullptr,
                      {},
                      *seed.notes ? std::optional<std::string>(seed.notes) : std::nullopt,
                      seed.status,
                      std::nullopt};
        for (const auto &[number, quantity] : seed.lines)
            challan.lines.emplace_back(catalog.product("prd_" + std::to_string(number)), quantity);
        filed.push_back(std::move(challan));
    }

    // The converted ones became the four newest sales bills: each went out a day before its
    // bill, to the bill's customer with the bill's lines.
    std::vector<const Json *> newest;
    for (const BillStore::Document &document : bills.documents) {
        if (document.family == "bills")
            newest.push_back(&document.record);
    }
    const auto byDate = [](const Json *a, const Json *b) {
        return (*a)["billDate"].get<std::string>() > (*b)["billDate"].get<std::string>();
    };
    std::sort(newest.begin(), newest.end(), byDate);
    newest.resize(std::min<size_t>(newest.size(), 4));
    for (size_t i = 0; i < newest.size(); ++i) {
        const Json &bill = *newest[i];
        const Json &customerId = bill["customerId"];
        Filed challan{isoInstant(*parseInstant(bill["billDate"].get<std::string>()) - days(1)),
                      customerId.is_string() ? customers.customer(customerId.get<std::string>()) : nullptr,
                      {},
                      i == 0 ? std::optional<std::string>("Sent with the morning van.") : std::nullopt,
                      "CONVERTED",
                      bill["id"].get<std::string>()};
        for (const Json &item : bill["items"])
            challan.lines.emplace_back(catalog.product(item["productId"].get<std::string>()),
                                       item["quantity"].get<double>());
        filed.push_back(std::move(challan));
    }

    // Numbered in the order they went out.
    std::stable_sort(filed.begin(), filed.end(), [](const Filed &a, const Filed &b) { return a.date < b.date; });
    ChallanBook book;
    for (const Filed &challan : filed) {
        Json &record = book.add(challan.customer, challan.lines, challan.notes, challan.date);
        record["status"] = challan.status;
        if (challan.billId)
            record["convertedToBillId"] = *challan.billId;
    }
    return book;
}

} // namespace devbackend
