#pragma once

#include "dev_backend/reports/gst_ledger.h"
#include "dev_backend/reports/ledger_texts.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace devbackend {

// One bill as the sales register and the day book read it, money in paise as the bill rounded it.
struct KeptBill {
    LedgerInstant at;
    std::string_view id;
    std::string_view invoiceNumber;
    std::string_view billDate;
    std::string_view paymentStatus;
    std::optional<std::string_view> customerName;
    std::size_t firstName = 0; // the names on its lines, each once: ReportDocuments::namesOf
    std::size_t nameCount = 0;
    long long taxablePaise = 0;
    long long taxPaise = 0; // none under reverse charge: the recipient pays it
    long long grandTotalPaise = 0;
};

// One purchase as the purchase register and the day book read it.
struct KeptPurchase {
    LedgerInstant at;
    std::string_view id;
    std::string_view purchaseDate;
    std::string_view supplierName;
    std::optional<std::string_view> referenceNumber;
    std::size_t firstName = 0;
    std::size_t nameCount = 0;
    long long subtotalPaise = 0;
    long long taxPaise = 0;
    long long grandTotalPaise = 0;
};

// One store's bills and purchases as the registers and the day book read them, each kind in date
// order (the books' order among equal instants), every text held once. Built once and kept until
// the store's next write (see ReportBooks); it never changes once built.
class ReportDocuments {
public:
    static std::shared_ptr<const ReportDocuments> build(const BillStore &bills, const PurchaseBook &purchases);

    std::span<const KeptBill> bills(LedgerInstant from, LedgerInstant to) const;
    std::span<const KeptPurchase> purchases(LedgerInstant from, LedgerInstant to) const;
    // The names on a document's lines, each once, in the order of the lines they first stand on.
    std::span<const std::string_view> namesOf(const KeptBill &bill) const;
    std::span<const std::string_view> namesOf(const KeptPurchase &purchase) const;

private:
    // Holds the names on record's lines after those already held, each once; their first and count.
    std::pair<std::size_t, std::size_t> holdNames(const Json &record);

    LedgerTexts m_texts;
    std::vector<KeptBill> m_bills;
    std::vector<KeptPurchase> m_purchases;
    std::vector<std::string_view> m_names;
};

} // namespace devbackend
