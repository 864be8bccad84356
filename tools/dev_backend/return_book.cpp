#include "return_book.h"

#include "bill_pricing.h"

#include <algorithm>
#include <chrono>

namespace devbackend {

namespace {

double number(const Json &object, const char *key)
{
    return object.value(key, Json(0)).get<double>();
}

} // namespace

double refundOf(const Json &bill, const Json &billItem, double quantity)
{
    const double subtotal = number(bill, "subtotal");
    const double lineTotal = number(billItem, "lineTotal");
    const double discountShare = subtotal > 0 ? number(bill, "billDiscountAmount") * lineTotal / subtotal : 0;
    const double taxes = number(billItem, "cgstAmount") + number(billItem, "sgstAmount")
                         + number(billItem, "igstAmount") + number(billItem, "cessAmount");
    const double billed = number(billItem, "quantity");
    return billed > 0 ? roundToPaise(quantity * (lineTotal - discountShare + taxes) / billed) : 0;
}

double ReturnBook::returnedOf(const std::string &billItemId) const
{
    double returned = 0;
    for (const Return &r : returns) {
        for (const Json &item : r.record["items"]) {
            if (item["billItemId"] == billItemId)
                returned += item["quantity"].get<double>();
        }
    }
    return returned;
}

const ReturnBook::Return &ReturnBook::record(const Json &bill, const std::vector<Line> &lines,
                                             const std::string &reason, const std::string &method,
                                             const std::optional<std::string> &accountId, Books books,
                                             const std::string &now)
{
    return file(bill, lines, reason, method, accountId, &books, books.customers, now, nullptr);
}

const ReturnBook::Return &ReturnBook::file(const Json &bill, const std::vector<Line> &lines, const std::string &reason,
                                           const std::string &method, const std::optional<std::string> &accountId,
                                           Books *books, CustomerBook &customers, const std::string &now,
                                           CustomerBook::CreditNote *issued)
{
    const std::string id = "ret_" + std::to_string(nextId++);
    const std::string invoiceNumber = bill["invoiceNumber"].get<std::string>();
    Json items = Json::array();
    double total = 0;
    int row = 0;
    for (const auto &[billItem, quantity] : lines) {
        const double refund = refundOf(bill, *billItem, quantity);
        total += refund;
        items.push_back(Json{{"id", id + "_" + std::to_string(++row)},
                             {"billItemId", (*billItem)["id"]},
                             {"productId", (*billItem)["productId"]},
                             {"productName", (*billItem)["productName"]},
                             {"quantity", quantity},
                             {"refundAmount", refund}});
        CatalogStore::Product *product =
            books ? books->catalog.product((*billItem)["productId"].get<std::string>()) : nullptr;
        if (product)
            books->catalog.recordMovement(*product, id + "_stk_" + std::to_string(row), quantity, "SALE",
                                         "Return against " + invoiceNumber, now);
    }
    total = roundToPaise(total);

    const std::optional<std::string> customerId =
        bill["customerId"].is_string() ? std::optional<std::string>(bill["customerId"].get<std::string>()) : std::nullopt;
    Json creditNote = nullptr;
    if (method == "CREDIT_NOTE" && customerId) {
        if (!issued) {
            customers.creditNotes.push_back({"cn_r" + std::to_string(nextCreditNote),
                                                   "CN-" + std::to_string(nextCreditNote), *customerId, total, total,
                                                   now});
            ++nextCreditNote;
            issued = &customers.creditNotes.back();
        } else {
            issued->amount = total;
            issued->createdAt = now;
        }
        creditNote = Json{{"id", issued->id},
                          {"creditNoteNumber", issued->creditNoteNumber},
                          {"customerId", issued->customerId},
                          {"amount", issued->amount},
                          {"remainingAmount", issued->remainingAmount},
                          {"createdAt", issued->createdAt}};
    }
    if (method == "ACCOUNT" && accountId && books) {
        if (AccountBook::Account *account = books->accounts.account(*accountId))
            books->accounts.record(*account, id + "_pay", -total, "SALE_RETURN", "Refund against " + invoiceNumber,
                                  now);
    }
    returns.push_back({Json{{"id", id},
                            {"billId", bill["id"]},
                            {"invoiceNumber", invoiceNumber},
                            {"customerName", bill["customerName"]},
                            {"reason", reason},
                            {"refundMethod", method},
                            {"accountId", method == "ACCOUNT" && accountId ? Json(*accountId) : Json(nullptr)},
                            {"totalRefundAmount", total},
                            {"createdAt", now},
                            {"items", std::move(items)},
                            {"creditNote", std::move(creditNote)}},
                       customerId});
    return returns.back();
}

ReturnBook ReturnBook::demo(const BillStore &bills, CustomerBook &customers)
{
    std::vector<const Json *> walkIn, regular, first;
    for (const BillStore::Document &document : bills.documents) {
        if (document.family != "bills")
            continue;
        const Json &customer = document.record["customerId"];
        if (customer.is_null())
            walkIn.push_back(&document.record);
        else if (customer == "cus_1")
            first.push_back(&document.record);
        else
            regular.push_back(&document.record);
    }
    ReturnBook book;
    if (walkIn.empty() || regular.empty() || first.size() < 2)
        return book;
    // The larger note goes with the dearer bill.
    std::sort(first.begin(), first.end(),
              [](const Json *a, const Json *b) { return (*a)["grandTotal"].get<double>() < (*b)["grandTotal"].get<double>(); });
    using namespace std::chrono;
    // A day after the bill.
    const auto after = [](const Json &bill) {
        return isoInstant(*parseInstant(bill["billDate"].get<std::string>()) + days(1));
    };
    const auto whole = [](const Json &bill) {
        const Json &item = bill["items"][0];
        return std::vector<Line>{{&item, item["quantity"].get<double>()}};
    };

    // The notes keep what is left of them: the first partly used, the second used up.
    CustomerBook::CreditNote *notes[2] = {nullptr, nullptr};
    for (CustomerBook::CreditNote &note : customers.creditNotes) {
        if (note.id == "cn_1")
            notes[0] = &note;
        else if (note.id == "cn_2")
            notes[1] = &note;
    }
    if (notes[1])
        book.file(*first[0], whole(*first[0]), "Damaged in transit", "CREDIT_NOTE", std::nullopt, nullptr, customers,
                  after(*first[0]), notes[1]);
    if (notes[0]) {
        // The whole of the dearest bill, so the note is worth more than it still holds.
        const Json &bill = *first.back();
        std::vector<Line> lines;
        for (const Json &item : bill["items"])
            lines.emplace_back(&item, item["quantity"].get<double>());
        book.file(bill, lines, "Order cancelled by the customer", "CREDIT_NOTE", std::nullopt, nullptr, customers,
                  after(bill), notes[0]);
    }
    book.file(*walkIn.front(), whole(*walkIn.front()), "Wrong size", "ACCOUNT", std::string("acc_cash"), nullptr,
              customers, after(*walkIn.front()), nullptr);
    // Half of one line of a customer's bill.
    const Json &partial = regular.front()->at("items")[0];
    book.file(*regular.front(), {{&partial, partial["quantity"].get<double>() / 2}}, "Expired stock", "ACCOUNT",
              std::string("acc_cash"), nullptr, customers, after(*regular.front()), nullptr);
    return book;
}

} // namespace devbackend
