#include "dev_backend/purchases/purchase_return_book.h"

#include "dev_backend/billing/bill_pricing.h"
#include "dev_backend/billing/bill_store.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace devbackend {

double PurchaseReturnBook::returnedOf(const std::string &purchaseItemId) const
{
    double returned = 0;
    for (const Json &record : returns)
        returned += returnedIn(record, "purchaseItemId", purchaseItemId);
    return returned;
}

bool PurchaseReturnBook::hasReturns(const std::string &purchaseId) const
{
    return std::any_of(returns.begin(), returns.end(),
                       [&purchaseId](const Json &record) { return record["purchaseId"] == purchaseId; });
}

std::string PurchaseReturnBook::noteNumberOf(const Json &record)
{
    return returnNoteNumber(record, "debitNoteNumber", "PR-");
}

Json PurchaseReturnBook::purchaseWithNotes(const Json &purchase) const
{
    Json notes = Json::array();
    bool returned = false;
    // Kept oldest first, as they were made; refunded or not, each with how it settled.
    for (const Json &r : returns) {
        if (r["purchaseId"] != purchase["id"])
            continue;
        returned = true;
        notes.push_back(settledNoteJson("debitNoteNumber", noteNumberOf(r), r["createdAt"].get<std::string>(),
                                        r.value("totalRefundAmount", 0.0), r.value("dueReduction", 0.0),
                                        r.value("refundedAmount", 0.0)));
    }
    Json shown = purchase;
    shown["hasReturns"] = returned;
    shown["debitNotes"] = std::move(notes);
    return shown;
}

PurchaseReturnBook::Priced PurchaseReturnBook::priced(const std::vector<ReturnLine> &lines, const std::string &id) const
{
    Priced out{Json::array(), 0};
    int row = 0;
    std::map<std::string, double> returnedBefore;
    for (const auto &[line, quantity] : lines) {
        // Each part of the line pro rata in whole paise, in the split it was bought in.
        const std::string lineId = (*line)["id"].get<std::string>();
        if (!returnedBefore.contains(lineId))
            returnedBefore[lineId] = returnedOf(lineId);
        const double bought = (*line)["quantity"].get<double>();
        const auto share = [&, quantity = quantity](const char *key) {
            return returnedShare((*line)[key].get<double>(), bought, returnedBefore[lineId], quantity);
        };
        const double taxable = share("lineTotal");
        const double cgst = share("cgstAmount");
        const double sgst = share("sgstAmount");
        const double igst = share("igstAmount");
        returnedBefore[lineId] += quantity;
        const double refund = roundToPaise(taxable + cgst + sgst + igst);
        out.total += refund;
        Json record = returnedLineRecord(id + "_" + std::to_string(++row), "purchaseItemId", *line, quantity, refund);
        record["taxableAmount"] = taxable;
        record["cgstAmount"] = cgst;
        record["sgstAmount"] = sgst;
        record["igstAmount"] = igst;
        out.items.push_back(std::move(record));
    }
    out.total = roundToPaise(out.total);
    return out;
}

double PurchaseReturnBook::refundOf(const std::vector<ReturnLine> &lines) const
{
    return priced(lines, "pret").total;
}

const Json &PurchaseReturnBook::record(Json &purchase, const std::vector<ReturnLine> &lines,
                                       const std::string &reason, const std::string &method,
                                       const std::optional<std::string> &accountId, Books books,
                                       const std::string &now)
{
    const std::string id = "pret_" + std::to_string(nextId++);
    // Every return is a debit note under the next number, refunded or not, so that every screen,
    // file and return names it by that one number.
    const std::string noteSequence = std::to_string(nextDebitNote++);
    const std::string noteNumber = "DN-" + noteSequence;
    const std::string supplier = purchase["supplierName"].get<std::string>();
    const std::string against = PurchaseBook::referenceTextOf(purchase) + " from " + supplier;
    Priced made = priced(lines, id);
    Json &items = made.items;
    const double total = made.total;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Json &line = *lines[row].first;
        if (CatalogStore::Product *product = books.catalog.product(line["productId"].get<std::string>()))
            books.catalog.recordMovement(*product, id + "_stk_" + std::to_string(row + 1), -lines[row].second,
                                         "PURCHASE_RETURN", "Returned against purchase " + against, now);
    }

    ReturnSettlement settled;
    Json debitNote = nullptr;
    if (method == "DEBIT_NOTE") {
        // As a credit note settles a bill: off the purchase's due first, the rest the supplier's credit.
        settled = settledByNote(total, purchase["dueAmount"].get<double>());
        debitNote = Json{{"id", "dn_" + noteSequence}, {"debitNoteNumber", noteNumber}, {"amount", total},
                         {"createdAt", now}};
    } else {
        std::vector<const Json *> earlier;
        for (const Json &r : returns) {
            if (r["purchaseId"] == purchase["id"])
                earlier.push_back(&r);
        }
        settled = settledByAccount(total, purchase["paidAmount"].get<double>() - refundedBefore(earlier),
                                   purchase["dueAmount"].get<double>());
    }
    if (method == "ACCOUNT" && accountId && settled.refund > 0) {
        if (AccountBook::Account *account = books.accounts.account(*accountId))
            books.accounts.record(*account, id + "_pay", settled.refund, "PURCHASE_RETURN",
                                  "Refund of debit note " + noteNumber + " against purchase " + against, now);
    }
    // What was not paid is not paid back: it comes off what the purchase still owes.
    if (settled.dueReduction > 0)
        BillStore::settle(purchase, settled.dueReduction, false);
    Json head{{"id", id},
              {"debitNoteNumber", noteNumber},
              {"purchaseId", purchase["id"]},
              {"referenceNumber", purchase["referenceNumber"]},
              {"supplierName", supplier}};
    returns.push_back(returnRecord(std::move(head), reason, method, accountId, total, settled, now, std::move(items),
                                   "debitNote", std::move(debitNote)));
    return returns.back();
}

PurchaseReturnBook PurchaseReturnBook::demo(PurchaseBook &purchases, Books books)
{
    PurchaseReturnBook book;
    Json *referenced = nullptr;
    Json *invoice12 = nullptr;
    Json *unreferenced = nullptr;
    for (Json &purchase : purchases.purchases) {
        const Json &reference = purchase["referenceNumber"];
        if (reference == "INV 12/A")
            invoice12 = &purchase;
        else if (reference.is_string() && !referenced)
            referenced = &purchase;
        else if (reference.is_null() && !unreferenced)
            unreferenced = &purchase;
    }
    if (!referenced || !invoice12 || !unreferenced)
        return book;
    using namespace std::chrono;
    // One unit of the first line, a day after the purchase, recorded as a user records it, in the
    // order of their days so that their debit notes are numbered as a shop numbers them.
    struct Seeded {
        Json *purchase;
        const char *reason;
        const char *method;
        std::optional<std::string> accountId;
        std::string when;
    };
    const auto dayAfter = [](const Json &purchase) {
        return isoInstant(*parseInstant(purchase["purchaseDate"].get<std::string>()) + days(1));
    };
    // "INV 12/A" was bought from a supplier typed, not saved, who can hold no credit: its debit
    // note comes off what the purchase still owes, all of it.
    std::vector<Seeded> seeded{{referenced, "Damaged in transit", "ACCOUNT", std::string("acc_cash"), dayAfter(*referenced)},
                               {invoice12, "Short expiry", "DEBIT_NOTE", std::nullopt, dayAfter(*invoice12)},
                               {unreferenced, "Not as ordered", "ACCOUNT", std::string("acc_cash"), dayAfter(*unreferenced)}};
    std::stable_sort(seeded.begin(), seeded.end(), [](const Seeded &a, const Seeded &b) { return a.when < b.when; });
    for (const Seeded &s : seeded)
        book.record(*s.purchase, {{&(*s.purchase)["items"][0], 1}}, s.reason, s.method, s.accountId, books, s.when);
    return book;
}

} // namespace devbackend
