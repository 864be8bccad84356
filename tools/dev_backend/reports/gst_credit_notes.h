#pragma once

#include "dev_backend/reports/gst_return_groups.h"
#include "dev_backend/reports/report_books.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devbackend {

// One line of a credit note: the HSN/SAC code and unit of its product now, the quantity that came
// back, the rate and kind of supply of the bill line it takes back and what it takes back of it.
struct GstCreditNoteLine {
    std::optional<std::string_view> hsnSacCode;
    std::optional<std::string_view> unit;
    double quantity = 0;
    double ratePercent = 0;
    bool interstate = false; // the bill line was taxed as IGST
    GstReturnSums sums;
};

// A sale return of a "WITH_GST" bill recorded in a period, as the GST returns read it: a credit
// note under its number whether it was refunded or given as store credit, to the bill's customer as the bill was issued (with the GSTIN it had, if any), and what it
// takes off the bill's supplies line by line: the taxable value of the lines at a rate above 0
// with the tax of every line, and apart from them the value of the lines at 0 %.
struct GstCreditNote {
    std::string id;
    std::string number;
    std::string issuedAt; // ISO 8601, UTC
    LedgerInstant instant;
    std::string customerName;
    std::optional<std::string> customerGstin;
    std::string originalInvoiceNumber;
    long long amountPaise = 0; // what the note is worth: the refund, round-off included
    std::vector<GstCreditNoteLine> lines;
    GstReturnSums rated;
    long long nilRatedPaise = 0;
};

// Filed credit notes summed: how many, the taxable value and tax of their lines at a rate above
// 0, and the value of those at 0 %.
struct GstCreditNoteSums {
    std::size_t count = 0;
    GstReturnSums rated;
    long long nilRatedPaise = 0;

    void add(const GstCreditNote &note);
    // "count", "taxableValue", "nilRatedValue", "igstAmount", "cgstAmount", "sgstAmount",
    // "cessAmount" and "taxAmount".
    nlohmann::ordered_json json() const;
};

// The sale returns recorded from..to (both included), in the order they were recorded: the credit
// notes the GST returns file, and apart those none files, a note on a bill no return counts
// ("Without GST", reverse charge) or one past its time limit, which lowers no tax.
struct GstCreditNotes {
    std::vector<GstCreditNote> filed;
    std::vector<LeftOutBills::CreditNote> leftOut;

    static GstCreditNotes of(const ReportBooks &books, LedgerInstant from, LedgerInstant to);
};

// What the GST returns of from..to leave out of the sales register: its bills no return counts,
// and the credit notes of notes (those of the same days) that none files.
LeftOutBills gstLeftOut(const ReportBooks &books, const GstCreditNotes &notes, LedgerInstant from, LedgerInstant to);

} // namespace devbackend
