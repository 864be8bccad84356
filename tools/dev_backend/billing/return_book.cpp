#include "dev_backend/billing/return_book.h"

#include "dev_backend/billing/bill_pricing.h"
#include "dev_backend/server/gst_calendar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <chrono>
#include <cstdio>

namespace devbackend {

namespace {

double number(const Json &object, const char *key)
{
    return object.value(key, Json(0)).get<double>();
}

} // namespace

std::vector<double> taxableValues(const Json &bill)
{
    // As the bill was priced: the bill discount spread over the lines by their totals, the last
    // line taking what is left.
    const Json &items = bill["items"];
    const double subtotal = number(bill, "subtotal");
    const double billDiscount = number(bill, "billDiscountAmount");
    std::vector<double> taxables;
    double spread = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double lineTotal = number(items[i], "lineTotal");
        const double share = i + 1 == items.size() ? roundToPaise(billDiscount - spread)
                             : subtotal > 0        ? roundToPaise(billDiscount * lineTotal / subtotal)
                                                   : 0;
        spread += share;
        taxables.push_back(roundToPaise(lineTotal - share));
    }
    return taxables;
}

ReturnBook::Split ReturnBook::splitOf(const Json &bill, std::size_t lineIndex, double before, double quantity)
{
    const Json &line = bill["items"][lineIndex];
    const double billed = number(line, "quantity");
    const bool taxed = bill.value("taxMode", Json("WITH_GST")) == "WITH_GST";
    const double parts[5] = {taxableValues(bill)[lineIndex], taxed ? number(line, "cgstAmount") : 0,
                             taxed ? number(line, "sgstAmount") : 0, taxed ? number(line, "igstAmount") : 0,
                             taxed ? number(line, "cessAmount") : 0};
    double out[5];
    for (int i = 0; i < 5; ++i)
        out[i] = returnedShare(parts[i], billed, before, quantity);
    Split split{out[0], out[1], out[2], out[3], out[4], 0};
    split.refund = roundToPaise(split.taxable + split.cgst + split.sgst + split.igst + split.cess);
    return split;
}

double ReturnBook::returnedOf(const std::string &billItemId) const
{
    double returned = 0;
    for (const Return &r : returns)
        returned += returnedIn(r.record, "billItemId", billItemId);
    return returned;
}

bool ReturnBook::hasReturns(const std::string &billId) const
{
    return std::any_of(returns.begin(), returns.end(), [&billId](const Return &r) { return r.record["billId"] == billId; });
}

std::string ReturnBook::noteNumberOf(const Json &record)
{
    return returnNoteNumber(record, "creditNoteNumber", "SR-");
}

Json ReturnBook::billWithNotes(const Json &bill, const BillStore &bills, const CustomerBook &customers) const
{
    struct Line {
        std::string number;
        std::string appliedAt;
        double amount;
        double dueReduction;
        double refunded;
    };
    std::vector<Line> lines;
    const Json &billId = bill["id"];
    // What each of the customer's notes took off this bill.
    std::map<std::string, double> appliedByNote;
    for (const BillStore::CreditApplication &applied : bills.creditApplications) {
        if (applied.billId == billId)
            appliedByNote[applied.creditNoteId] = roundToPaise(appliedByNote[applied.creditNoteId] + applied.amount);
    }
    bool returned = false;
    for (const Return &r : returns) {
        if (r.record["billId"] != billId)
            continue;
        returned = true;
        // Every return is listed whole, with how it settled: its own note's use against this
        // bill is what it took off the due.
        double dueReduction = number(r.record, "dueReduction");
        const Json &note = r.record["creditNote"];
        if (note.is_object()) {
            const auto own = appliedByNote.find(note["id"].get<std::string>());
            if (own != appliedByNote.end()) {
                dueReduction = std::max(dueReduction, own->second);
                appliedByNote.erase(own);
            }
        }
        lines.push_back({noteNumberOf(r.record), r.record["createdAt"].get<std::string>(),
                         number(r.record, "totalRefundAmount"), dueReduction, number(r.record, "refundedAmount")});
    }
    // Store credit from the customer's other notes, applied to this bill: all of it off the due.
    for (const BillStore::CreditApplication &applied : bills.creditApplications) {
        if (applied.billId != billId || !appliedByNote.contains(applied.creditNoteId))
            continue;
        const auto note = std::find_if(customers.creditNotes.begin(), customers.creditNotes.end(),
                                       [&applied](const CustomerBook::CreditNote &n) { return n.id == applied.creditNoteId; });
        lines.push_back({note != customers.creditNotes.end() ? note->creditNoteNumber : applied.creditNoteId,
                         applied.appliedAt, applied.amount, applied.amount, 0});
    }
    // ISO 8601 UTC text sorts as time does; notes of one moment keep the order they were made in.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.appliedAt < b.appliedAt; });
    Json notes = Json::array();
    for (const Line &line : lines)
        notes.push_back(settledNoteJson("creditNoteNumber", line.number, line.appliedAt, line.amount, line.dueReduction,
                                        line.refunded));
    Json shown = bill;
    shown["hasReturns"] = returned;
    shown["creditNotes"] = std::move(notes);
    return shown;
}

double ReturnBook::refundOf(const Json &bill, const std::vector<Line> &lines) const
{
    return priced(bill, lines, "ret").total;
}

ReturnBook::Priced ReturnBook::priced(const Json &bill, const std::vector<Line> &lines, const std::string &id) const
{
    Priced out{Json::array(), 0};
    int row = 0;
    std::map<std::string, double> returnedBefore;
    for (const auto &[billItem, quantity] : lines) {
        const std::string lineId = (*billItem)["id"].get<std::string>();
        if (!returnedBefore.contains(lineId))
            returnedBefore[lineId] = returnedOf(lineId);
        const std::size_t index = static_cast<std::size_t>(billItem - &bill["items"][0]);
        const Split split = splitOf(bill, index, returnedBefore[lineId], quantity);
        returnedBefore[lineId] += quantity;
        out.total += split.refund;
        Json record = returnedLineRecord(id + "_" + std::to_string(++row), "billItemId", *billItem, quantity,
                                         split.refund);
        record["taxableAmount"] = split.taxable;
        record["cgstAmount"] = split.cgst;
        record["sgstAmount"] = split.sgst;
        record["igstAmount"] = split.igst;
        record["cessAmount"] = split.cess;
        out.items.push_back(std::move(record));
    }
    // The return that brings the last of the bill back also gives back its round-off, so that
    // the returns of a whole bill refund what was paid for it.
    bool wholeBill = true;
    for (const Json &line : bill["items"]) {
        const auto it = returnedBefore.find(line["id"].get<std::string>());
        const double back = it != returnedBefore.end() ? it->second : returnedOf(line["id"].get<std::string>());
        wholeBill = wholeBill && back >= number(line, "quantity") - 1e-9;
    }
    if (wholeBill)
        out.total += number(bill, "roundingAdjustment");
    out.total = roundToPaise(out.total);
    return out;
}

ReturnSettlement ReturnBook::settlementOf(const Json &bill, const std::string &method, double total) const
{
    if (method != "ACCOUNT")
        return settledByNote(total, number(bill, "dueAmount"));
    std::vector<const Json *> earlier;
    for (const Return &r : returns) {
        if (r.record["billId"] == bill["id"])
            earlier.push_back(&r.record);
    }
    return settledByAccount(total, number(bill, "paidAmount") - refundedBefore(earlier), number(bill, "dueAmount"));
}

const ReturnBook::Return &ReturnBook::record(Json &bill, const std::vector<Line> &lines,
                                             const std::string &reason, const std::string &method,
                                             const std::optional<std::string> &accountId, Books books,
                                             const std::string &now)
{
    const std::string id = "ret_" + std::to_string(nextId++);
    // Every return is a credit note under the customer book's next number, refunded or credited,
    // so that every screen, file and return names it by that one number.
    const long noteSequence = books.customers.nextCreditNote++;
    char noteNumber[24];
    std::snprintf(noteNumber, sizeof noteNumber, "CN-%04ld", noteSequence);
    const std::string invoiceNumber = bill["invoiceNumber"].get<std::string>();
    Priced made = priced(bill, lines, id);
    const double total = made.total;
    const ReturnSettlement settled = settlementOf(bill, method, total);
    const bool taxAdjusted =
        GstCalendar::creditNoteInTime(*parseInstant(bill["billDate"].get<std::string>()), *parseInstant(now));
    if (!taxAdjusted) {
        for (Json &line : made.items) {
            line["taxableAmount"] = line["refundAmount"];
            for (const char *head : {"cgstAmount", "sgstAmount", "igstAmount", "cessAmount"})
                line[head] = 0.0;
        }
    }
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Json &billItem = *lines[row].first;
        if (CatalogStore::Product *product = books.catalog.product(billItem["productId"].get<std::string>()))
            books.catalog.recordMovement(*product, id + "_stk_" + std::to_string(row + 1), lines[row].second,
                                         "RETURN", "Return against " + invoiceNumber, now);
    }

    const std::optional<std::string> customerId =
        bill["customerId"].is_string() ? std::optional<std::string>(bill["customerId"].get<std::string>()) : std::nullopt;
    Json creditNote = nullptr;
    if (method == "CREDIT_NOTE" && customerId) {
        // Store credit is the customer's: a customer's notes go with the customer, their numbers do not.
        CustomerBook &customers = books.customers;
        customers.creditNotes.push_back({"cn_" + std::to_string(noteSequence), noteNumber, *customerId, total,
                                         roundToPaise(total - settled.dueReduction), now});
        const CustomerBook::CreditNote &issued = customers.creditNotes.back();
        if (settled.dueReduction > 0)
            books.bills.creditApplications.push_back({bill["id"].get<std::string>(), issued.id, settled.dueReduction, now});
        creditNote = Json{{"id", issued.id},
                          {"creditNoteNumber", issued.creditNoteNumber},
                          {"customerId", issued.customerId},
                          {"amount", issued.amount},
                          {"remainingAmount", issued.remainingAmount},
                          {"createdAt", issued.createdAt}};
    }
    if (method == "ACCOUNT" && accountId && settled.refund > 0) {
        if (AccountBook::Account *account = books.accounts.account(*accountId))
            books.accounts.record(*account, id + "_pay", -settled.refund, "SALE_RETURN",
                                  "Refund of credit note " + std::string(noteNumber) + " against " + invoiceNumber, now);
    }
    // What was not paid is not paid back: it comes off what the bill still asks.
    if (settled.dueReduction > 0)
        BillStore::settle(bill, settled.dueReduction, false);
    Json head{{"id", id},
              {"creditNoteNumber", noteNumber},
              {"billId", bill["id"]},
              {"invoiceNumber", invoiceNumber},
              {"customerName", bill["customerName"]}};
    Json record = returnRecord(std::move(head), reason, method, accountId, total, settled, now, std::move(made.items),
                               "creditNote", std::move(creditNote));
    record["taxAdjusted"] = taxAdjusted;
    returns.push_back({std::move(record), customerId});
    return returns.back();
}

bool ReturnBook::adjustsTax(const Json &record)
{
    return record.value("taxAdjusted", true);
}

ReturnBook ReturnBook::demo(Books books)
{
    std::vector<Json *> walkIn, regular, asha;
    for (BillStore::Document &document : books.bills.documents) {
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
    // Asha Traders' bills as made: one paid but for what CN-0001 then settled, one part-paid, then
    // two newer ones.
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

    // Recorded as a user records them, so each settles by the same rule, and in the order of their
    // days, so that their credit notes are numbered as a shop numbers them: half of one line of a
    // customer's bill and a walk-in bill refunded in cash; dal sent back off the bill that its
    // note then settles, the rest of the note staying as store credit; and all the milk of an
    // unpaid bill, which its note settles whole.
    struct Seeded {
        Json *bill;
        std::vector<Line> lines;
        const char *reason;
        const char *method;
        std::optional<std::string> accountId;
    };
    Json &partial = *regular.front();
    std::vector<Seeded> seeded{
        {&partial, part(partial, partial["items"][0]["quantity"].get<double>() / 2), "Torn packet", "ACCOUNT",
         std::string("acc_cash")},
        {walkIn.front(), whole(*walkIn.front()), "Wrong size", "ACCOUNT", std::string("acc_cash")},
        {asha[0], part(*asha[0], 4), "Dal not as ordered", "CREDIT_NOTE", std::nullopt},
        {asha[2], whole(*asha[2]), "Milk turned sour", "CREDIT_NOTE", std::nullopt},
    };
    std::stable_sort(seeded.begin(), seeded.end(),
                     [&after](const Seeded &a, const Seeded &b) { return after(*a.bill) < after(*b.bill); });
    for (const Seeded &s : seeded)
        book.record(*s.bill, s.lines, s.reason, s.method, s.accountId, books, after(*s.bill));
    return book;
}

} // namespace devbackend
