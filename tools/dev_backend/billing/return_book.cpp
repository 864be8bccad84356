#include "dev_backend/billing/return_book.h"

#include "dev_backend/billing/bill_pricing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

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
    for (const Return &r : returns)
        returned += returnedIn(r.record, "billItemId", billItemId);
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
        items.push_back(returnedLineRecord(id + "_" + std::to_string(++row), "billItemId", *billItem, quantity, refund));
        CatalogStore::Product *product =
            books ? books->catalog.product((*billItem)["productId"].get<std::string>()) : nullptr;
        if (product)
            books->catalog.recordMovement(*product, id + "_stk_" + std::to_string(row), quantity, "RETURN",
                                         "Return against " + invoiceNumber, now);
    }
    total = roundToPaise(total);

    const std::optional<std::string> customerId =
        bill["customerId"].is_string() ? std::optional<std::string>(bill["customerId"].get<std::string>()) : std::nullopt;
    Json creditNote = nullptr;
    if (method == "CREDIT_NOTE" && customerId) {
        if (!issued) {
            // Notes are never removed, so the count numbers the next one.
            const size_t sequence = customers.creditNotes.size() + 1;
            char number[24];
            std::snprintf(number, sizeof number, "CN-%04zu", sequence);
            customers.creditNotes.push_back({"cn_" + std::to_string(sequence), number, *customerId, total, total, now});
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
    Json head{{"id", id},
              {"billId", bill["id"]},
              {"invoiceNumber", invoiceNumber},
              {"customerName", bill["customerName"]}};
    returns.push_back({returnRecord(std::move(head), reason, method, accountId, total, now, std::move(items),
                                    "creditNote", std::move(creditNote)),
                       customerId});
    return returns.back();
}

ReturnBook ReturnBook::demo(const BillStore &bills, CustomerBook &customers)
{
    std::vector<const Json *> walkIn, regular, asha;
    for (const BillStore::Document &document : bills.documents) {
        if (document.family != "bills")
            continue;
        const Json &customer = document.record["customerId"];
        if (customer.is_null())
            walkIn.push_back(&document.record);
        else if (customer == "cus_1")
            asha.push_back(&document.record);
        else
            regular.push_back(&document.record);
    }
    ReturnBook book;
    // Asha Traders' bills as made: the one settled partly by CN-0001, one part-paid, then two
    // newer ones.
    if (walkIn.empty() || regular.empty() || asha.size() < 3)
        return book;
    using namespace std::chrono;
    // A day after the bill.
    const auto after = [](const Json &bill) {
        return isoInstant(*parseInstant(bill["billDate"].get<std::string>()) + days(1));
    };
    const auto part = [](const Json &bill, double quantity) {
        return std::vector<Line>{{&bill["items"][0], quantity}};
    };
    const auto whole = [&part](const Json &bill) { return part(bill, bill["items"][0]["quantity"].get<double>()); };

    CustomerBook::CreditNote *first = nullptr;
    CustomerBook::CreditNote *second = nullptr;
    for (CustomerBook::CreditNote &note : customers.creditNotes) {
        if (note.id == "cn_1")
            first = &note;
        else if (note.id == "cn_2")
            second = &note;
    }
    // Filed oldest first, as they were recorded.
    // Half of one line of a customer's bill.
    const Json &partial = *regular.front();
    book.file(partial, part(partial, partial["items"][0]["quantity"].get<double>() / 2), "Torn packet", "ACCOUNT",
              std::string("acc_cash"), nullptr, customers, after(partial), nullptr);
    book.file(*walkIn.front(), whole(*walkIn.front()), "Wrong size", "ACCOUNT", std::string("acc_cash"), nullptr,
              customers, after(*walkIn.front()), nullptr);
    // CN-0001 came from dal sent back off the bill it then helped settle, before it was applied;
    // CN-0002 from milk of a later bill. Each note is worth the refund; what the seeds recorded of
    // its use stays.
    if (first)
        book.file(*asha[0], part(*asha[0], 4), "Dal not as ordered", "CREDIT_NOTE", std::nullopt, nullptr, customers,
                  after(*asha[0]), first);
    if (second)
        book.file(*asha[2], whole(*asha[2]), "Milk turned sour", "CREDIT_NOTE", std::nullopt, nullptr, customers,
                  after(*asha[2]), second);
    return book;
}

} // namespace devbackend
