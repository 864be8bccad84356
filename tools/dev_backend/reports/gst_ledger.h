#pragma once

#include "dev_backend/billing/bill_store.h"
#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/parties_and_accounts/supplier_book.h"
#include "dev_backend/purchases/purchase_book.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devbackend {

// One line of a bill as every report reads it, money in integer paise as the bill rounded it; its
// texts are views of those the ledgers hold (report_ledgers.h). Only the lines of "WITH_GST"
// bills are in the GST reports; bills without GST and under reverse charge are in no GST report.
struct GstLedgerLine {
    std::string_view billId;
    std::string_view taxMode;
    std::optional<std::string_view> productId;
    std::string_view invoiceNumber;
    std::string_view billDate; // ISO 8601, UTC
    std::chrono::system_clock::time_point instant; // the bill date
    std::optional<std::string_view> customerName;
    std::optional<std::string_view> customerGstin;
    std::optional<std::string_view> hsnSacCode; // the product's code now; none when it has none
    std::optional<std::string_view> unit; // the product's unit now; none when it has none
    double quantity = 0;
    double ratePercent = 0; // CGST + SGST + IGST
    bool interstate = false; // taxed as IGST
    long long taxablePaise = 0; // after the line's share of the bill discount
    long long cgstPaise = 0;
    long long sgstPaise = 0;
    long long igstPaise = 0;
    long long cessPaise = 0;
    long long billTotalPaise = 0; // the whole bill's grand total
};

// One line of a purchase as the GST reports read it, money in integer paise as the purchase
// rounded it. Purchases carry no cess.
struct GstPurchaseLedgerLine {
    std::string_view purchaseId;
    std::optional<std::string_view> productId;
    std::optional<std::string_view> referenceNumber;
    std::string_view purchaseDate; // ISO 8601, UTC
    std::chrono::system_clock::time_point instant; // the purchase date
    std::string_view supplierName; // the saved supplier's, else the one typed
    std::optional<std::string_view> supplierGstin;
    std::optional<std::string_view> hsnSacCode; // the product's code now; none when it has none
    std::optional<std::string_view> unit; // the product's unit now; none when it has none
    double quantity = 0;
    double ratePercent = 0; // CGST + SGST + IGST
    bool interstate = false; // taxed as IGST
    long long taxablePaise = 0;
    long long cgstPaise = 0;
    long long sgstPaise = 0;
    long long igstPaise = 0;
    long long purchaseTotalPaise = 0; // the whole purchase's grand total
};

using LedgerInstant = std::chrono::system_clock::time_point;

// The items dated from..to (both included) of items kept in date order.
template <typename Item>
std::span<const Item> keptOfPeriod(const std::vector<Item> &items, LedgerInstant Item::*at, LedgerInstant from,
                                   LedgerInstant to)
{
    const auto first = std::ranges::lower_bound(items, from, {}, at);
    const auto last = std::ranges::upper_bound(first, items.end(), to, {}, at);
    return {first, last};
}

// The bills of a period that no GST report counts, those made "Without GST" and those under
// reverse charge, so that each report can say what it leaves out of the sales register: how
// many, their taxable value and their tax as the register counts it (none under reverse charge),
// and apart from that the tax the recipients of the reverse-charge bills pay themselves; each bill
// by name; and the sale returns of the period that lower no tax, which no return files either.
struct LeftOutBills {
    struct Bill {
        std::string_view billId;
        std::string_view invoiceNumber;
        std::string_view billDate; // ISO 8601, UTC
        std::optional<std::string_view> customerName; // none for a walk-in
        std::string_view taxMode;
        long long taxablePaise = 0;
        long long taxPaise = 0; // as the register counts it
        long long valuePaise = 0; // the bill's grand total
    };
    // A credit note of the period that no return files: one on a bill left out, or one recorded
    // after the time limit of a GST credit note for its bill.
    struct CreditNote {
        std::string id;
        std::string number;
        std::string issuedAt; // ISO 8601, UTC
        std::string customerName;
        std::string originalInvoiceNumber;
        long long amountPaise = 0;
        bool late = false; // else its bill is left out
    };

    std::size_t count = 0;
    long long taxablePaise = 0;
    long long taxPaise = 0;
    long long reverseChargeTaxPaise = 0;
    std::vector<Bill> bills; // in date order
    std::vector<CreditNote> creditNotes; // in the order recorded

    // "count", "taxableValue", "taxAmount", "reverseChargeTax", "bills" (each with "billId",
    // "invoiceNumber", "billDate", "customerName" (null for a walk-in), "taxMode", "taxableValue",
    // "taxAmount", "value") and "creditNotes" (each with "id", "creditNoteNumber", "issuedAt",
    // "customerName", "originalInvoiceNumber", "amount" and "reason": "LATE" or "BILL_LEFT_OUT").
    Json json() const;
};

} // namespace devbackend
