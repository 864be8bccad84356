#include "dev_backend/billing/bill_store.h"

#include <array>

namespace devbackend {

namespace {

Json quotedLine(int product, double quantity, std::optional<double> discount = std::nullopt)
{
    Json item{{"productId", "prd_" + std::to_string(product)}, {"quantity", quantity}};
    if (discount)
        item["itemDiscountPercent"] = *discount;
    return item;
}

// The creation body of a document made out like a seeded bill, which it then became.
Json bodyLike(const Json &bill)
{
    Json items = Json::array();
    for (const Json &item : bill["items"]) {
        Json copy{{"productId", item["productId"]}, {"quantity", item["quantity"]}};
        if (item["itemDiscountPercent"].is_number())
            copy["itemDiscountPercent"] = item["itemDiscountPercent"];
        items.push_back(copy);
    }
    Json body{{"items", items}, {"taxMode", "WITH_GST"}};
    if (bill["customerId"].is_string())
        body["customerId"] = bill["customerId"];
    if (bill["billDiscountPercent"].is_number())
        body["billDiscountPercent"] = bill["billDiscountPercent"];
    return body;
}

struct FamilyPlan {
    const char *family;
    int pending;   // besides the hand-written ones below
    int converted; // into the next seeded bills, in order
};

} // namespace

void BillStore::addDemoQuotations(const CatalogStore &catalog, Json &organization, std::chrono::sys_days istToday)
{
    using namespace std::chrono;
    const Author author{"usr_1", "Ramesh Sharma"};
    const auto instantAt = [istToday](int daysBack, int minuteOfDay) {
        return isoInstant(istToday - days(daysBack) + minutes(minuteOfDay) - minutes(330));
    };
    const auto file = [&](const std::string &family, const Json &body, const std::string &instant) -> Document & {
        Json withDate = body;
        withDate["billDate"] = instant;
        return add(family, priced(family, withDate, catalog, organization, author, instant), organization, instant);
    };

    std::vector<Json> bills;
    for (const Document &document : documents) {
        // A quotation only ever becomes a bill with tax.
        if (document.family == "bills" && document.record["taxMode"] == "WITH_GST")
            bills.push_back(document.record);
    }

    // The first of each family, two days ago; the quotation to Meena Stores is the state-29 one.
    file("quotations", Json{{"customerId", "cus_3"}, {"items", {quotedLine(5, 10), quotedLine(10, 4)}}, {"taxMode", "WITH_GST"}},
         instantAt(2, 660));
    file("quotations", Json{{"customerId", "cus_5"}, {"items", {quotedLine(20, 24), quotedLine(24, 6)}}, {"taxMode", "WITH_GST"}},
         instantAt(2, 665));
    file("proforma-invoices", Json{{"customerId", "cus_5"}, {"items", {quotedLine(15, 3)}}, {"taxMode", "WITH_GST"}},
         instantAt(2, 670));
    file("sale-orders",
         Json{{"customerId", "cus_4"}, {"items", {quotedLine(16, 2), quotedLine(17, 1)}}, {"taxMode", "WITH_GST"}},
         instantAt(2, 675));

    // Converted ones, each a day before the bill it became; the bills take the seeded ones in
    // order (quotations ten, then two each).
    const std::array<FamilyPlan, 3> plans{{{"quotations", 43, 10}, {"proforma-invoices", 3, 2}, {"sale-orders", 3, 2}}};
    size_t nextBill = 0;
    for (const FamilyPlan &plan : plans) {
        for (int i = 0; i < plan.converted && nextBill < bills.size(); ++i, ++nextBill) {
            const Json &bill = bills[nextBill];
            const auto billDate = parseInstant(bill["billDate"].get<std::string>());
            Document &document = file(plan.family, bodyLike(bill), isoInstant(*billDate - days(1)));
            document.record["convertedToBillId"] = bill["id"];
        }
    }

    // Pending ones over the last months: walk-ins and the two local customers, some with
    // discounts and notes.
    const char *const customers[] = {"cus_3", "", "cus_4", "cus_3", ""};
    const char *const notes[] = {"", "Valid for 15 days.", "", "Prices include delivery within Pune.", ""};
    for (const FamilyPlan &plan : plans) {
        for (int i = 0; i < plan.pending; ++i) {
            const int seed = i + int(plan.family[0]);
            Json items = Json::array({quotedLine(1 + (seed * 7) % 40, 1 + seed % 4)});
            if (seed % 3 == 0)
                items.push_back(quotedLine(1 + (seed * 11 + 5) % 40, 2, seed % 2 ? 5.0 : 10.0));
            Json body{{"items", items}, {"taxMode", "WITH_GST"}};
            if (*customers[seed % 5])
                body["customerId"] = customers[seed % 5];
            if (seed % 4 == 1)
                body["billDiscountPercent"] = 2.5 * (1 + seed % 3);
            if (*notes[seed % 5])
                body["notes"] = notes[seed % 5];
            file(plan.family, body, instantAt(90 - 2 * i, 540 + (seed * 37) % 600));
        }
    }
}

} // namespace devbackend
