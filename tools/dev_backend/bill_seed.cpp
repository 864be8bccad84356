#include "bill_store.h"

#include "bill_pricing.h"

namespace devbackend {

namespace {

Json line(int product, double quantity, std::optional<double> discount = std::nullopt)
{
    Json item{{"productId", "prd_" + std::to_string(product)}, {"quantity", quantity}};
    if (discount)
        item["itemDiscountPercent"] = *discount;
    return item;
}

struct SeedBill {
    const char *customerId; // "" for a walk-in
    std::vector<Json> items;
    std::optional<double> billDiscount;
    const char *taxMode;
    std::vector<double> payments; // share of the total paid, per payment
    const char *notes;            // "" for none
};

// Minutes since the start of the IST day at which each bill falls; some close to midnight.
constexpr int minutesOfDay[] = {600, 1439, 1, 725, 1020, 845, 690, 1230, 555, 960, 1380, 662};

} // namespace

BillStore BillStore::demo(const CatalogStore &catalog, Json &organization)
{
    BillStore book;
    book.parties = {
        {"cus_1", "Salt & Spice Traders", "9822000001", "accounts@saltspice.in", "27AAACS1234L1Z2",
         "45 Market Yard, Pune, Maharashtra 411037"},
        {"cus_2", "Ravi Kumar", "9822000002", std::nullopt, std::nullopt, "Flat 4, Kothrud, Pune"},
        {"cus_3", "Meena Stores", "9845000003", std::nullopt, "29AABCM5678K1Z9",
         "12 MG Road, Bengaluru, Karnataka 560001"},
    };

    std::vector<Json> longBill;
    for (int i = 0; i < 40; ++i)
        longBill.push_back(line(1 + i % 40, 1 + i % 3));

    // Every tax mode and status: walk-ins, both states, discounts, cess (prd_20, prd_21 at 28 %),
    // 0.125 % heads (prd_38) and 2.5 % heads (5 % goods), notes and split payments.
    const std::vector<SeedBill> seeds = {
        {"cus_1", {line(1, 2), line(4, 3)}, std::nullopt, "WITH_GST", {1}, ""},
        {"", {line(20, 6), line(21, 2)}, std::nullopt, "WITH_GST", {1}, ""},
        {"cus_3", {line(12, 1), line(21, 4, 10)}, std::nullopt, "WITH_GST", {}, "Deliver by Friday."},
        {"cus_2", {line(6, 3), line(7, 2)}, 5.0, "WITH_GST", {0.5}, ""},
        {"cus_1", {line(18, 2), line(11, 1)}, std::nullopt, "WITHOUT_GST", {1}, ""},
        {"cus_3", {line(13, 2)}, std::nullopt, "REVERSE_GST", {}, "Tax payable by the recipient."},
        {"", {line(8, 1), line(9, 0.75)}, std::nullopt, "WITH_GST", {0.6, 0.4}, ""},
        {"cus_2", {line(22, 5, 2.5)}, std::nullopt, "WITH_GST", {0.25}, ""},
        {"cus_1", longBill, 2.0, "WITH_GST", {0.5, 0.2}, "Monthly stock order."},
        {"", {line(14, 1)}, std::nullopt, "WITH_GST", {1}, ""},
        {"cus_3", {line(26, 3), line(20, 12)}, 10.0, "WITH_GST", {}, ""},
        {"cus_1", {line(2, 4), line(12, 1), line(20, 3)}, 25.0, "WITH_GST", {0.4}, "Festival discount."},
        {"cus_2", {line(3, 2.5)}, std::nullopt, "WITH_GST", {1}, ""},
        {"", {line(30, 2), line(38, 1)}, std::nullopt, "WITH_GST", {}, ""},
    };

    using namespace std::chrono;
    // Days back from today in India, oldest first; the last one today.
    const auto istToday = floor<days>(system_clock::now() + minutes(330));
    const BillStore::Author author{"usr_1", "Ramesh Sharma"};
    for (size_t i = 0; i < seeds.size(); ++i) {
        const SeedBill &seed = seeds[i];
        const int daysBack = int(seeds.size() - 1 - i) * 4;
        // Today's bill is never later than now, so what the shop makes next is the newest.
        const sys_time<minutes> planned =
            istToday - days(daysBack) + minutes(minutesOfDay[i % std::size(minutesOfDay)]) - minutes(330);
        const sys_time<minutes> latest =
            std::max(sys_time<minutes>(istToday - minutes(330)), floor<minutes>(system_clock::now()) - minutes(1));
        const auto when = std::min(planned, latest);
        const std::string instant = isoInstant(when);
        Json body{{"items", seed.items}, {"taxMode", seed.taxMode}, {"billDate", instant}};
        if (*seed.customerId)
            body["customerId"] = seed.customerId;
        if (seed.billDiscount)
            body["billDiscountPercent"] = *seed.billDiscount;
        if (*seed.notes)
            body["notes"] = seed.notes;
        if (!seed.payments.empty()) {
            // Priced once without payments to learn the total the shares apply to.
            const double total = book.priced("bills", body, catalog, organization, author, instant)["grandTotal"];
            Json payments = Json::array();
            double left = total;
            for (size_t p = 0; p < seed.payments.size(); ++p) {
                const double amount = p + 1 == seed.payments.size() && seed.payments[p] * total >= left - 0.01
                                          ? left
                                          : roundToPaise(total * seed.payments[p]);
                left = roundToPaise(left - amount);
                payments.push_back(Json{{"accountId", p == 0 ? "acc_cash" : "acc_bank"}, {"amount", amount}});
            }
            body["payments"] = payments;
        }
        book.add("bills", book.priced("bills", body, catalog, organization, author, instant), organization, instant);
    }

    book.addDemoQuotations(catalog, organization, istToday);
    return book;
}

} // namespace devbackend
