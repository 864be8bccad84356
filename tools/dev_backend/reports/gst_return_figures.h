#pragma once

#include "dev_backend/billing/return_book.h"
#include "dev_backend/purchases/purchase_return_book.h"
#include "dev_backend/reports/report_books.h"
#include "dev_backend/reports/report_sheet.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace devbackend {

// The figures that GSTR-3B and GSTR-9 share over from..to (both included), in paise, as filed:
// the supplies made are the sales lines of the GST ledger, those at a rate above 0 taxable and
// those at 0 % nil-rated, and the outward figures are those less the period's credit notes (sale
// returns of bills with GST); the credit is the heads of the lines bought from suppliers with a
// GSTIN (purchases carry no cess) less those of the goods returned to them in the period (the
// debit notes); each head's net is its outward tax less its credit, with no set-off between
// heads. The bills left out are said beside them.
struct GstReturnFigures {
    struct Heads {
        long long igst = 0;
        long long cgst = 0;
        long long sgst = 0;
        long long cess = 0;

        long long total() const { return igst + cgst + sgst + cess; }
        Heads minus(const Heads &other) const;
        Heads negated() const { return Heads{}.minus(*this); }
    };

    // Before the notes.
    long long suppliedTaxable = 0;
    long long suppliedNilRated = 0;
    Heads suppliedTax;
    Heads purchaseCredit;
    // The notes of the period.
    std::size_t creditNoteCount = 0;
    long long creditNoteTaxable = 0;
    long long creditNoteNilRated = 0;
    Heads creditNoteTax;
    std::size_t debitNoteCount = 0;
    Heads debitNoteCredit;
    // As filed: net of the notes.
    long long outwardTaxable = 0;
    long long nilRatedTaxable = 0;
    Heads outwardTax;
    Heads credit;
    LeftOutBills leftOut;

    static GstReturnFigures of(const ReportBooks &books, LedgerInstant from, LedgerInstant to);

    // "igstAmount", "cgstAmount", "sgstAmount", "cessAmount", "totalItc" of a credit.
    static nlohmann::ordered_json itcJson(const Heads &credit);
    // "taxableValue", "nilRatedValue", "igstAmount", "cgstAmount", "sgstAmount", "cessAmount".
    static nlohmann::ordered_json suppliesJson(long long taxable, long long nilRated, const Heads &tax);
    // "igst", "cgst", "sgst", "cess" and their "total", each with "collected", "paid" and
    // "netPayable".
    nlohmann::ordered_json headsJson() const;
    // The credit notes: "count", "taxableValue", "nilRatedValue", the heads and "taxAmount".
    nlohmann::ordered_json creditNotesJson() const;
    // The debit notes: "count" and the credit they take back, as itcJson.
    nlohmann::ordered_json debitNotesJson() const;

    // The table numbers of one return, for its exports.
    struct Tables {
        const char *outward;
        const char *nilRated;
        const char *credit;
        const char *payment;
        // The annual return lists the supplies made and the notes in rows of their own before
        // the net figures: the credit notes under this number.
        const char *creditNotes = nullptr;
    };
    // The exports' table: one line per figure under the return's table numbers.
    ReportSheet sheet(const Tables &tables) const;
    // One line of that table: the table number, what the line is, the taxable value when it has
    // one, each head and their total.
    static std::vector<ReportSheet::Cell> sheetRow(const char *table, std::string particulars,
                                                   std::optional<long long> taxable, const Heads &heads);
};

// Rupees for a reply.
double gstReturnRupees(long long paise);

} // namespace devbackend
