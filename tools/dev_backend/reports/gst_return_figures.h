#pragma once

#include "dev_backend/purchases/purchase_return_book.h"
#include "dev_backend/reports/gst_ledger.h"
#include "dev_backend/reports/report_sheet.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace devbackend {

// The figures that GSTR-3B and GSTR-9 share over from..to (both included), in paise, from the GST
// ledger: outward supplies are the sales lines with a rate above 0, nil-rated the taxable value of
// the 0 % lines, the credit the heads of the lines bought from suppliers with a GSTIN (purchases
// carry no cess) less those of the goods returned to them in the period, and each head's net its
// collected tax less its credit, with no set-off between heads. The bills left out are said
// beside them.
struct GstReturnFigures {
    struct Heads {
        long long igst = 0;
        long long cgst = 0;
        long long sgst = 0;
        long long cess = 0;

        long long total() const { return igst + cgst + sgst + cess; }
    };

    long long outwardTaxable = 0;
    Heads outwardTax;
    long long nilRatedTaxable = 0;
    Heads credit;
    LeftOutBills leftOut;

    static GstReturnFigures of(const BillStore &bills, const CatalogStore &catalog, const PurchaseBook &purchases,
                               const PurchaseReturnBook &purchaseReturns, LedgerInstant from, LedgerInstant to);

    // "igstAmount", "cgstAmount", "sgstAmount", "cessAmount", "totalItc" of the credit.
    nlohmann::ordered_json itcJson() const;
    // "igst", "cgst", "sgst", "cess", each with "collected", "paid" and "netPayable".
    nlohmann::ordered_json headsJson() const;

    // The table numbers of one return, for its exports.
    struct Tables {
        const char *outward;
        const char *nilRated;
        const char *credit;
        const char *payment;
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
