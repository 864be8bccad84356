#include "dev_backend/reports/gst_credit_notes.h"

#include "dev_backend/reports/business_records.h"

#include <cmath>
#include <unordered_map>

namespace devbackend {

namespace {

double creditNoteRate(const Json &line)
{
    return line.value("cgstPercent", 0.0) + line.value("sgstPercent", 0.0) + line.value("igstPercent", 0.0);
}

} // namespace

std::vector<GstCreditNote> gstCreditNotes(const BillStore &bills, const ReturnBook &returns, LedgerInstant from,
                                          LedgerInstant to)
{
    std::vector<GstCreditNote> notes;
    std::unordered_map<std::string, const Json *> billsById;
    for (const ReturnBook::Return &filed : returns.returns) {
        const Json &record = filed.record;
        // A note past its time limit lowers no tax and is not filed.
        if (!ReturnBook::adjustsTax(record))
            continue;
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
            for (const BillStore::Document &document : bills.documents) {
                if (document.family == "bills")
                    billsById.emplace(document.record.value("id", ""), &document.record);
            }
        }
        const auto bill = billsById.find(record.value("billId", ""));
        if (bill == billsById.end() || bill->second->value("taxMode", "WITH_GST") != "WITH_GST")
            continue;
        std::unordered_map<std::string, double> rates;
        for (const Json &line : (*bill->second)["items"])
            rates.emplace(line.value("id", ""), creditNoteRate(line));
        const Json &customer = record["customerName"];
        GstCreditNote credit{
            .id = (issuedNote ? note : record)["id"].get<std::string>(),
            .number = issuedNote ? note["creditNoteNumber"].get<std::string>() : returnNumber(record, "SR-"),
            .issuedAt = issuedAt,
            .instant = *issued,
            .customerName = customer.is_string() ? customer.get<std::string>() : "",
            .originalInvoiceNumber = record["invoiceNumber"].get<std::string>(),
            .amountPaise = recordPaise(issuedNote ? note : record, issuedNote ? "amount" : "totalRefundAmount"),
            .rated = {},
            .nilRatedPaise = 0,
        };
        for (const Json &line : record["items"]) {
            // Split as the returns split the bills' lines: the 0 % lines' value is nil-rated.
            const long long taxable = recordPaise(line, "taxableAmount");
            const bool rated = rates[line.value("billItemId", "")] > 0;
            credit.rated.add({rated ? taxable : 0, recordPaise(line, "cgstAmount"), recordPaise(line, "sgstAmount"),
                              recordPaise(line, "igstAmount"), recordPaise(line, "cessAmount")});
            credit.nilRatedPaise += rated ? 0 : taxable;
        }
        notes.push_back(std::move(credit));
    }
    return notes;
}

} // namespace devbackend
