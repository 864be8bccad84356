#pragma once

#include "dev_backend/reports/gst_credit_notes.h"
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
// heads. An outward figure takes no negative value: where the notes of earlier bills come to more
// than the period's supplies, it is filed as 0 and what they exceed it by is said beside it, to be
// carried to the next return. The bills left out are said beside them.
struct GstReturnFigures {
    struct Heads {
        long long igst = 0;
        long long cgst = 0;
        long long sgst = 0;
        long long cess = 0;

        static Heads of(const GstReturnSums &sums) { return {sums.igst, sums.cgst, sums.sgst, sums.cess}; }
        long long total() const { return igst + cgst + sgst + cess; }
        Heads minus(const Heads &other) const;
        Heads negated() const { return Heads{}.minus(*this); }
        bool any() const { return igst != 0 || cgst != 0 || sgst != 0 || cess != 0; }
        // Of a net per head: what each head leaves to pay, and the credit each carries forward.
        Heads payable() const;
        Heads carriedForward() const;
    };

    // The input tax credit of a period, the one figure every report that names ITC reads: the
    // heads of the lines bought from suppliers with a GSTIN (tax paid to one without is no credit;
    // purchases carry no cess) less those of the goods returned to them in the period (the debit
    // notes), which take their credit with them.
    struct InputCredit {
        Heads purchases;
        std::size_t debitNoteCount = 0;
        Heads debitNotes;

        Heads net() const { return purchases.minus(debitNotes); }
        static InputCredit of(const ReportBooks &books, LedgerInstant from, LedgerInstant to);
    };

    // Before the notes.
    long long suppliedTaxable = 0;
    long long suppliedNilRated = 0;
    Heads suppliedTax;
    Heads purchaseCredit;
    // The notes of the period.
    GstCreditNoteSums creditNotes;
    std::size_t debitNoteCount = 0;
    Heads debitNoteCredit;
    // As filed: net of the notes, none below 0.
    long long outwardTaxable = 0;
    long long nilRatedTaxable = 0;
    Heads outwardTax;
    Heads credit;
    // What the credit notes come to beyond the supplies, per figure: 0 where they do not.
    long long excessTaxable = 0;
    long long excessNilRated = 0;
    Heads excessTax;
    LeftOutBills leftOut;

    static GstReturnFigures of(const ReportBooks &books, LedgerInstant from, LedgerInstant to);

    // "igstAmount", "cgstAmount", "sgstAmount", "cessAmount", "totalItc" of a credit.
    static nlohmann::ordered_json itcJson(const Heads &credit);
    // "taxableValue", "nilRatedValue", "igstAmount", "cgstAmount", "sgstAmount", "cessAmount".
    static nlohmann::ordered_json suppliesJson(long long taxable, long long nilRated, const Heads &tax);
    // "igst", "cgst", "sgst", "cess" and their "total", each with "collected", "paid" and
    // "netPayable".
    nlohmann::ordered_json headsJson() const;
    // What the credit notes exceed the supplies by, as suppliesJson.
    nlohmann::ordered_json excessJson() const;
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
    // one, each head and, withTotal, their total (a payment line has none: no head pays another's).
    static std::vector<ReportSheet::Cell> sheetRow(const char *table, std::string particulars,
                                                   std::optional<long long> taxable, const Heads &heads,
                                                   bool withTotal = true);
};

// Rupees for a reply.
double gstReturnRupees(long long paise);

} // namespace devbackend
