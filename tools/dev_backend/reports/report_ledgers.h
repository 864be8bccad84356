#pragma once

#include "dev_backend/reports/gst_ledger.h"
#include "dev_backend/reports/ledger_texts.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace devbackend {

// The GST ledger of one store as its books stand: every line of its bills and purchases, each
// kind in date order (the books' order among equal instants), every text held once. Built once
// and kept until the store's next write (see ReportBooks); it never changes once built, so
// whoever holds it may read it without the store's lock.
class ReportLedgers {
public:
    static std::shared_ptr<const ReportLedgers> build(const BillStore &bills, const CatalogStore &catalog,
                                                      const PurchaseBook &purchases);

    // The lines of the bills of every tax mode dated from..to (both included).
    std::span<const GstLedgerLine> billLines(LedgerInstant from, LedgerInstant to) const;
    // The lines of the "WITH_GST" bills dated from..to.
    std::span<const GstLedgerLine> gstLines(LedgerInstant from, LedgerInstant to) const;
    std::span<const GstPurchaseLedgerLine> purchaseLines(LedgerInstant from, LedgerInstant to) const;

    // The bills dated from..to that no GST report counts, without the credit notes.
    LeftOutBills leftOut(LedgerInstant from, LedgerInstant to) const;

    // The HSN/SAC code a product has now; none without one, or for a product that is gone.
    std::optional<std::string_view> hsnSacCodeOf(const std::optional<std::string_view> &productId) const;
    // The name of the unit a product is counted in now; none without one, or for a product that is gone.
    std::optional<std::string_view> unitOf(const std::optional<std::string_view> &productId) const;

private:
    LedgerTexts m_texts;
    std::unordered_map<std::string_view, std::optional<std::string_view>> m_codes;
    std::unordered_map<std::string_view, std::optional<std::string_view>> m_units;
    std::vector<GstLedgerLine> m_billLines;
    std::vector<GstLedgerLine> m_gstLines;
    std::vector<GstPurchaseLedgerLine> m_purchaseLines;
};

} // namespace devbackend
