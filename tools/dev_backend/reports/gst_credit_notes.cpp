#include "dev_backend/reports/gst_credit_notes.h"

#include "dev_backend/billing/return_book.h"
#include "dev_backend/reports/business_records.h"

#include <unordered_map>

namespace devbackend {

namespace {

double creditNoteRupees(long long paise)
{
    return static_cast<double>(paise) / 100;
}

} // namespace

void GstCreditNoteSums::add(const GstCreditNote &note)
{
    ++count;
    rated.add(note.rated);
    nilRatedPaise += note.nilRatedPaise;
}

nlohmann::ordered_json GstCreditNoteSums::json() const
{
    return nlohmann::ordered_json{{"count", count},
                                  {"taxableValue", creditNoteRupees(rated.taxable)},
                                  {"nilRatedValue", creditNoteRupees(nilRatedPaise)},
                                  {"igstAmount", creditNoteRupees(rated.igst)},
                                  {"cgstAmount", creditNoteRupees(rated.cgst)},
                                  {"sgstAmount", creditNoteRupees(rated.sgst)},
                                  {"cessAmount", creditNoteRupees(rated.cess)},
                                  {"taxAmount", creditNoteRupees(rated.tax())}};
}

GstCreditNotes GstCreditNotes::of(const ReportBooks &books, LedgerInstant from, LedgerInstant to)
{
    GstCreditNotes notes;
    std::unordered_map<std::string, const Json *> billsById;
    for (const ReturnBook::Return &filed : books.returns.returns) {
        const Json &record = filed.record;
        const Json &note = record["creditNote"];
        const bool issuedNote = note.is_object();
        const Json &dated = issuedNote ? note : record;
        if (!dated["createdAt"].is_string())
            continue;
        const std::string issuedAt = dated["createdAt"].get<std::string>();
        const auto issued = parseInstant(issuedAt);
        if (!issued || *issued < from || *issued > to)
            continue;
        if (billsById.empty()) {
            for (const BillStore::Document &document : books.bills.documents) {
                if (document.family == "bills")
                    billsById.emplace(document.record.value("id", ""), &document.record);
            }
        }
        const auto bill = billsById.find(record.value("billId", ""));
        if (bill == billsById.end())
            continue;
        const Json &customer = record["customerName"];
        const std::string id = dated["id"].get<std::string>();
        const auto [number, amount] = saleReturnNote(record);
        const std::string customerName = customer.is_string() ? customer.get<std::string>() : "";
        const std::string original = record["invoiceNumber"].get<std::string>();
        // A note on a bill no return counts, or past its time limit, lowers no tax and is not filed.
        const bool billCounted = bill->second->value("taxMode", "WITH_GST") == "WITH_GST";
        if (!billCounted || !ReturnBook::adjustsTax(record)) {
            notes.leftOut.push_back({.id = id,
                                     .number = number,
                                     .issuedAt = issuedAt,
                                     .customerName = customerName,
                                     .originalInvoiceNumber = original,
                                     .amountPaise = amount,
                                     .late = billCounted});
            continue;
        }
        struct Billed {
            std::optional<std::string_view> code;
            std::optional<std::string_view> unit;
            double ratePercent;
            bool interstate;
        };
        std::unordered_map<std::string, Billed> billed;
        for (const Json &line : (*bill->second)["items"]) {
            const auto productId = line.find("productId");
            const std::optional<std::string_view> product =
                productId != line.end() && productId->is_string()
                    ? std::optional<std::string_view>(productId->get_ref<const std::string &>())
                    : std::nullopt;
            billed.emplace(line.value("id", ""), Billed{books.ledgers().hsnSacCodeOf(product),
                                                        books.ledgers().unitOf(product), lineRatePercent(line),
                                                        lineTaxedAsIgst(line)});
        }
        GstCreditNote credit{
            .id = id,
            .number = number,
            .issuedAt = issuedAt,
            .instant = *issued,
            .customerName = customerName,
            .customerGstin = customerGstinOf(books.bills, *bill->second),
            .originalInvoiceNumber = original,
            .amountPaise = amount,
            .lines = {},
            .rated = {},
            .nilRatedPaise = 0,
        };
        if (credit.customerGstin && credit.customerGstin->empty())
            credit.customerGstin.reset();
        for (const Json &line : record["items"]) {
            const auto found = billed.find(line.value("billItemId", ""));
            const Billed of = found != billed.end() ? found->second : Billed{std::nullopt, std::nullopt, 0, false};
            const GstReturnSums sums{recordPaise(line, "taxableAmount"), recordPaise(line, "cgstAmount"),
                                     recordPaise(line, "sgstAmount"), recordPaise(line, "igstAmount"),
                                     recordPaise(line, "cessAmount")};
            credit.lines.push_back({of.code, of.unit, line.value("quantity", 0.0), of.ratePercent, of.interstate, sums});
            // Split as the returns split the bills' lines: the 0 % lines' value is nil-rated.
            const bool rated = of.ratePercent > 0;
            credit.rated.add({rated ? sums.taxable : 0, sums.cgst, sums.sgst, sums.igst, sums.cess});
            credit.nilRatedPaise += rated ? 0 : sums.taxable;
        }
        notes.filed.push_back(std::move(credit));
    }
    return notes;
}

LeftOutBills gstLeftOut(const ReportBooks &books, const GstCreditNotes &notes, LedgerInstant from, LedgerInstant to)
{
    LeftOutBills left = books.ledgers().leftOut(from, to);
    left.creditNotes = notes.leftOut;
    return left;
}

} // namespace devbackend
