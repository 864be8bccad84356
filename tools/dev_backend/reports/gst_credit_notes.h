#pragma once

#include "dev_backend/billing/return_book.h"
#include "dev_backend/reports/gst_return_groups.h"

#include <string>
#include <vector>

namespace devbackend {

// A sale return of a "WITH_GST" bill recorded in a period, as the GST returns read it: a
// store-credit note under its own number, a refund to an account under the return's ("SR-7"),
// and what it takes off the bill's supplies: the taxable value of the lines at a rate above 0
// with the tax of every line, and apart from them the value of the lines at 0 %. Returns of bills
// no GST report counts ("Without GST", reverse charge) carry no GST and are in none; nor does a
// note past its time limit, which lowers no tax.
struct GstCreditNote {
    std::string id;
    std::string number;
    std::string issuedAt; // ISO 8601, UTC
    LedgerInstant instant;
    std::string customerName;
    std::string originalInvoiceNumber;
    long long amountPaise = 0; // what the note is worth: the refund, round-off included
    GstReturnSums rated;
    long long nilRatedPaise = 0;
};

// The credit notes recorded from..to (both included), in the order they were recorded.
std::vector<GstCreditNote> gstCreditNotes(const BillStore &bills, const ReturnBook &returns, LedgerInstant from,
                                          LedgerInstant to);

} // namespace devbackend
