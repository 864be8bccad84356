/*
 * Keeps a store's delivery challans as JSON records, looks them up by id and builds the demo set.
 * New challans go through add(), which draws ids for the challan and its lines from one counter
 * and challan numbers from another. demo() also goes through add(), then changes the status and
 * bill link on the record it gets back. It reads products, customers and bills from the books
 * passed in, so those must be filled first.
 */
#include "challan_book.h"

#include <chrono>

namespace devbackend {

// The pointer leads to the record in the book, so edits through it change the stored challan. An
// unknown id gives null.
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
    // Product pointers are dereferenced unchecked, so each must be non-null. The id and name are
    // copied: a product renamed later keeps its old name here.
    for (const auto &[product, quantity] : lines) {
        // Lines take their ids before the challan does: from nextId 1, two lines become dci_1 and
        // dci_2 and the challan dch_3.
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
    struct Seed {
        const char *customerId; // "" for a walk-in
        std::vector<std::pair<int, double>> lines; // product number, quantity
        const char *notes;      // "" for none
        const char *status;
    };
    const Seed seeds[] = {
        {"cus_1", {{1, 10}, {4, 6}}, "Sent with the morning van.", "CONVERTED"},
        {"", {{12, 2.5}}, "", "CONVERTED"},
        {"cus_2", {{6, 3}, {7, 1.5}}, "", "CANCELLED"},
        {"cus_6", {{20, 24}, {21, 12}}, "Catering order for Saturday.", "CONVERTED"},
        {"cus_8", {{30, 5}}, "", "CONVERTED"},
        {"cus_1", {{2, 4}, {3, 0.75}, {5, 2}}, "", "OPEN"},
        {"", {{9, 1.25}}, "Customer collects the rest later.", "OPEN"},
        {"cus_7", {{14, 2}}, "", "OPEN"},
        {"cus_10", {{22, 8}, {23, 8}}, "Canteen restock.", "OPEN"},
        {"cus_3", {{26, 3}}, "", "OPEN"},
        {"", {{18, 0.5}, {11, 1}}, "", "OPEN"},
        {"cus_11", {{24, 6}, {25, 2}}, "Deliver before the festival.", "OPEN"},
    };
    // The bills the converted challans became: the newest sales bills, one each.
    std::vector<std::string> billIds;
    // Walking backwards puts the last sales bill in documents at billIds[0].
    for (auto it = bills.documents.rbegin(); it != bills.documents.rend(); ++it) {
        if (it->family == "bills")
            billIds.push_back(it->record["id"].get<std::string>());
    }

    using namespace std::chrono;
    // Twelve seeds two days apart start 24 days before today's UTC midnight. The last one, i = 11,
    // falls two days before today at 06:17 (5 h + 77 min), so no challan is dated in the future.
    const auto start = floor<days>(system_clock::now()) - days(std::size(seeds) * 2);
    ChallanBook book;
    size_t converted = 0;
    for (size_t i = 0; i < std::size(seeds); ++i) {
        const Seed &seed = seeds[i];
        std::vector<Line> lines;
        for (const auto &[number, quantity] : seed.lines)
            lines.emplace_back(catalog.product("prd_" + std::to_string(number)), quantity);
        const PartyRecord *customer = *seed.customerId ? customers.customer(seed.customerId) : nullptr;
        const auto notes = *seed.notes ? std::optional<std::string>(seed.notes) : std::nullopt;
        Json &challan = book.add(customer, lines, notes, isoInstant(start + days(i * 2) + hours(5) + minutes(i * 7)));
        challan["status"] = seed.status;
        // Four seeds are CONVERTED and take billIds[0] to billIds[3] in seed order. The bound
        // check leaves the link null once the bills run out.
        if (std::string(seed.status) == "CONVERTED" && converted < billIds.size())
            challan["convertedToBillId"] = billIds[converted++];
    }
    return book;
}

} // namespace devbackend
