#include "dev_backend/billing/bill_store.h"

#include "dev_backend/billing/bill_pricing.h"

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

// Bills of the demo store beyond the hand-made ones: 250 in all.
constexpr int historyBills = 209;

// Minutes since the start of the IST day at which each bill falls; some close to midnight.
constexpr int minutesOfDay[] = {600, 1439, 1, 725, 1020, 845, 690, 1230, 555, 960, 1380, 662};

// The customers of the book that the seeded documents name.
constexpr const char *asha = "cus_1";
constexpr const char *kiran = "cus_2";
constexpr const char *saltSpice = "cus_3";
constexpr const char *ravi = "cus_4";
constexpr const char *meena = "cus_5";

// A payment recorded on a bill after it was made.
void addPayment(BillStore &book, Json &record, const char *accountId, double amount, const std::string &when)
{
    record["payments"].push_back(
        Json{{"id", book.newId("bpy_")}, {"accountId", accountId}, {"amount", amount}, {"paymentDate", when}});
    BillStore::settle(record, amount, true);
}

} // namespace

BillStore BillStore::demo(const CatalogStore &catalog, Json &organization, const std::vector<PartyRecord> &customers)
{
    BillStore book;
    book.customers = &customers;

    std::vector<Json> longBill;
    for (int i = 0; i < 40; ++i)
        longBill.push_back(line(1 + i % 40, 1 + i % 3));

    // Every tax mode and status: walk-ins, both states, discounts, cess (prd_20, prd_21 at 28 %),
    // 0.125 % heads (prd_38) and 2.5 % heads (5 % goods), notes and split payments.
    const std::vector<SeedBill> seeds = {
        {saltSpice, {line(1, 2), line(4, 3)}, std::nullopt, "WITH_GST", {1}, ""},
        {"", {line(20, 6), line(21, 2)}, std::nullopt, "WITH_GST", {1}, ""},
        {meena, {line(12, 1), line(21, 4, 10)}, std::nullopt, "WITH_GST", {}, "Deliver by Friday."},
        {ravi, {line(6, 3), line(7, 2)}, 5.0, "WITH_GST", {0.5}, ""},
        {saltSpice, {line(18, 2), line(11, 1)}, std::nullopt, "WITHOUT_GST", {1}, ""},
        {meena, {line(13, 2)}, std::nullopt, "REVERSE_GST", {}, "Tax payable by the recipient."},
        {"", {line(8, 1), line(9, 0.75)}, std::nullopt, "WITH_GST", {0.6, 0.4}, ""},
        {ravi, {line(22, 5, 2.5)}, std::nullopt, "WITH_GST", {0.25}, ""},
        {saltSpice, longBill, 2.0, "WITH_GST", {0.5, 0.2}, "Monthly stock order."},
        {"", {line(14, 1)}, std::nullopt, "WITH_GST", {1}, ""},
        {meena, {line(26, 3), line(20, 12)}, 10.0, "WITH_GST", {}, ""},
        {saltSpice, {line(2, 4), line(12, 1), line(20, 3)}, 25.0, "WITH_GST", {0.4}, "Festival discount."},
        {ravi, {line(3, 2.5)}, std::nullopt, "WITH_GST", {1}, ""},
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
                payments.push_back(Json{{"accountId", p == 0 ? "acc_cash" : "acc_hdfc"}, {"amount", amount}});
            }
            body["payments"] = payments;
        }
        book.add("bills", book.priced("bills", body, catalog, organization, author, instant), organization, instant);
    }

    const auto at = [&istToday](int daysBack, int minuteOfDay) {
        return isoInstant(istToday - days(daysBack) + minutes(minuteOfDay) - minutes(330));
    };
    const auto addBill = [&](const char *customerId, std::vector<Json> items, const std::string &when) -> Json & {
        const Json body{{"customerId", customerId}, {"items", std::move(items)}, {"taxMode", "WITH_GST"}, {"billDate", when}};
        return book.add("bills", book.priced("bills", body, catalog, organization, author, when), organization, when)
            .record;
    };

    // Asha Traders: a bill paid in cash but for 300, which the credit note of a return settles
    // (ReturnBook::demo), one part-paid into the bank and two unpaid.
    Json &settled = addBill(asha, {line(5, 6), line(10, 2)}, at(10, 640));
    addPayment(book, settled, "acc_cash", roundToPaise(settled["grandTotal"].get<double>() - 300), at(10, 645));
    Json &partPaid = addBill(asha, {line(20, 10), line(24, 4)}, at(7, 720));
    addPayment(book, partPaid, "acc_hdfc", 500, at(3, 615));
    addBill(asha, {line(15, 3)}, at(4, 1100));
    addBill(asha, {line(16, 2), line(17, 5)}, at(1, 560));

    // Kiran Stores: a long account of small bills, each paid in two parts, the first bill at
    // 20:00 UTC (01:30 the next day in India); with its payment-in, 70 lines.
    constexpr int kiranBills = 23;
    for (int i = 0; i < kiranBills; ++i) {
        const int daysBack = 30 + (kiranBills - i) * 3;
        const std::string when = i == 0 ? isoInstant(istToday - days(daysBack) - hours(4)) : at(daysBack, 600 + i * 7);
        Json &bill = addBill(kiran, {line(1 + i % 12, 1 + i % 4)}, when);
        const double half = roundToPaise(bill["grandTotal"].get<double>() / 2);
        addPayment(book, bill, "acc_cash", half, when);
        addPayment(book, bill, i % 2 ? "acc_hdfc" : "acc_cash", bill["dueAmount"].get<double>(), at(daysBack - 1, 660));
    }

    // A working shop's history behind them, so lists page and exports run long: one or two bills a
    // day before the oldest seed, walk-ins paid, part-paid or due (the customers' statements stay
    // as they are above).
    const double paidShares[] = {1, 0, 0.5, 1, 0.3};
    const int seededDays = int(seeds.size() - 1) * 4;
    for (int i = 0; i < historyBills; ++i) {
        const int daysBack = seededDays + 1 + i * 2 / 3;
        const auto when = istToday - days(daysBack) + minutes(minutesOfDay[i % std::size(minutesOfDay)]) - minutes(330);
        const std::string instant = isoInstant(when);
        std::vector<Json> items{line(1 + (i * 7) % 40, 1 + i % 4)};
        if (i % 3 == 0)
            items.push_back(line(1 + (i * 11 + 5) % 40, 1 + i % 2));
        Json body{{"items", items}, {"taxMode", "WITH_GST"}, {"billDate", instant}};
        const double share = paidShares[i % std::size(paidShares)];
        if (share > 0) {
            const double total = book.priced("bills", body, catalog, organization, author, instant)["grandTotal"];
            body["payments"] = Json::array({Json{{"accountId", "acc_cash"}, {"amount", roundToPaise(total * share)}}});
        }
        book.add("bills", book.priced("bills", body, catalog, organization, author, instant), organization, instant);
    }

    book.addDemoQuotations(catalog, organization, istToday);
    return book;
}

} // namespace devbackend
