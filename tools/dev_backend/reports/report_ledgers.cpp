#include "dev_backend/reports/report_ledgers.h"

#include "dev_backend/billing/bill_pricing.h"
#include "dev_backend/reports/business_records.h"

#include <cmath>
#include <unordered_map>

namespace devbackend {

namespace {

double ledgerNumber(const Json &record, const char *key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : 0;
}

} // namespace

std::shared_ptr<const ReportLedgers> ReportLedgers::build(const BillStore &bills, const CatalogStore &catalog,
                                                          const PurchaseBook &purchases)
{
    auto ledgers = std::make_shared<ReportLedgers>();
    LedgerTexts &texts = ledgers->m_texts;
    // The products' codes and units now, looked up once each.
    for (const CatalogStore::Product &product : catalog.products) {
        const bool coded = product.hsnSacCode && !product.hsnSacCode->empty();
        const std::string_view id = texts.hold(product.id);
        ledgers->m_codes.emplace(id, coded ? std::optional(texts.hold(*product.hsnSacCode)) : std::nullopt);
        const CatalogStore::Unit *unit = product.unitId ? catalog.unit(*product.unitId) : nullptr;
        ledgers->m_units.emplace(id, unit ? std::optional(texts.hold(unit->name)) : std::nullopt);
    }
    const auto codeOf = [&ledgers](const std::optional<std::string_view> &productId) {
        return ledgers->hsnSacCodeOf(productId);
    };
    const auto unitOf = [&ledgers](const std::optional<std::string_view> &productId) {
        return ledgers->unitOf(productId);
    };

    for (const auto &[at, bill] : billsOfPeriod(bills, LedgerInstant::min(), LedgerInstant::max())) {
        const auto items = bill->find("items");
        if (items == bill->end() || !items->is_array())
            continue;
        std::vector<double> lineTotals;
        lineTotals.reserve(items->size());
        for (const Json &item : *items)
            lineTotals.push_back(ledgerNumber(item, "lineTotal"));
        const std::vector<double> taxables = taxableAfterBillDiscount(lineTotals, ledgerNumber(*bill, "subtotal"),
                                                                      ledgerNumber(*bill, "billDiscountAmount"));
        const std::optional<std::string> gstin = customerGstinOf(bills, *bill);
        const std::optional<std::string_view> customerGstin = gstin ? std::optional(texts.hold(*gstin)) : std::nullopt;
        const std::string_view billId = texts.hold(bill->value("id", ""));
        const std::string_view taxMode = texts.hold(bill->value("taxMode", "WITH_GST"));
        const std::string_view invoiceNumber = texts.hold(bill->value("invoiceNumber", ""));
        const std::string_view billDate = texts.hold(bill->value("billDate", ""));
        const std::optional<std::string_view> customerName = texts.hold(*bill, "customerName");
        const long long billTotal = recordPaise(*bill, "grandTotal");
        for (std::size_t i = 0; i < items->size(); ++i) {
            const Json &item = (*items)[i];
            const std::optional<std::string_view> productId = texts.hold(item, "productId");
            ledgers->m_billLines.push_back(GstLedgerLine{
                .billId = billId,
                .taxMode = taxMode,
                .productId = productId,
                .invoiceNumber = invoiceNumber,
                .billDate = billDate,
                .instant = at,
                .customerName = customerName,
                .customerGstin = customerGstin,
                .hsnSacCode = codeOf(productId),
                .unit = unitOf(productId),
                .quantity = ledgerNumber(item, "quantity"),
                .ratePercent = lineRatePercent(item),
                .interstate = lineTaxedAsIgst(item),
                .taxablePaise = std::llround(taxables[i] * 100),
                .cgstPaise = recordPaise(item, "cgstAmount"),
                .sgstPaise = recordPaise(item, "sgstAmount"),
                .igstPaise = recordPaise(item, "igstAmount"),
                .cessPaise = recordPaise(item, "cessAmount"),
                .billTotalPaise = billTotal,
            });
            if (taxMode == "WITH_GST")
                ledgers->m_gstLines.push_back(ledgers->m_billLines.back());
        }
    }

    for (const auto &[at, purchase] : purchasesOfPeriod(purchases, LedgerInstant::min(), LedgerInstant::max())) {
        const auto items = purchase->find("items");
        if (items == purchase->end() || !items->is_array())
            continue;
        const std::string_view purchaseId = texts.hold(purchase->value("id", ""));
        const std::optional<std::string_view> referenceNumber = texts.hold(*purchase, "referenceNumber");
        const std::string_view purchaseDate = texts.hold(purchase->value("purchaseDate", ""));
        const std::string_view supplierName = texts.hold(supplierNameOf(*purchase));
        const std::optional<std::string_view> supplierGstin = texts.hold(*purchase, "supplierGstin");
        const long long purchaseTotal = recordPaise(*purchase, "grandTotal");
        for (const Json &item : *items) {
            const std::optional<std::string_view> productId = texts.hold(item, "productId");
            ledgers->m_purchaseLines.push_back(GstPurchaseLedgerLine{
                .purchaseId = purchaseId,
                .productId = productId,
                .referenceNumber = referenceNumber,
                .purchaseDate = purchaseDate,
                .instant = at,
                .supplierName = supplierName,
                .supplierGstin = supplierGstin,
                .hsnSacCode = codeOf(productId),
                .unit = unitOf(productId),
                .quantity = ledgerNumber(item, "quantity"),
                .ratePercent = lineRatePercent(item),
                .interstate = lineTaxedAsIgst(item),
                .taxablePaise = recordPaise(item, "lineTotal"),
                .cgstPaise = recordPaise(item, "cgstAmount"),
                .sgstPaise = recordPaise(item, "sgstAmount"),
                .igstPaise = recordPaise(item, "igstAmount"),
                .purchaseTotalPaise = purchaseTotal,
            });
        }
    }
    return ledgers;
}

std::span<const GstLedgerLine> ReportLedgers::billLines(LedgerInstant from, LedgerInstant to) const
{
    return keptOfPeriod(m_billLines, &GstLedgerLine::instant, from, to);
}

std::span<const GstLedgerLine> ReportLedgers::gstLines(LedgerInstant from, LedgerInstant to) const
{
    return keptOfPeriod(m_gstLines, &GstLedgerLine::instant, from, to);
}

std::span<const GstPurchaseLedgerLine> ReportLedgers::purchaseLines(LedgerInstant from, LedgerInstant to) const
{
    return keptOfPeriod(m_purchaseLines, &GstPurchaseLedgerLine::instant, from, to);
}

LeftOutBills ReportLedgers::leftOut(LedgerInstant from, LedgerInstant to) const
{
    LeftOutBills left;
    // A bill's lines stand together.
    for (const GstLedgerLine &line : billLines(from, to)) {
        if (line.taxMode == "WITH_GST")
            continue;
        if (left.bills.empty() || left.bills.back().billId != line.billId) {
            ++left.count;
            left.bills.push_back({.billId = line.billId,
                                  .invoiceNumber = line.invoiceNumber,
                                  .billDate = line.billDate,
                                  .customerName = line.customerName,
                                  .taxMode = line.taxMode,
                                  .valuePaise = line.billTotalPaise});
        }
        LeftOutBills::Bill &bill = left.bills.back();
        bill.taxablePaise += line.taxablePaise;
        left.taxablePaise += line.taxablePaise;
        // The register counts no tax on a reverse-charge bill: the recipient pays it.
        const long long tax = line.cgstPaise + line.sgstPaise + line.igstPaise + line.cessPaise;
        if (line.taxMode == "REVERSE_GST") {
            left.reverseChargeTaxPaise += tax;
        } else {
            left.taxPaise += tax;
            bill.taxPaise += tax;
        }
    }
    return left;
}

std::optional<std::string_view> ReportLedgers::hsnSacCodeOf(const std::optional<std::string_view> &productId) const
{
    const auto found = productId ? m_codes.find(*productId) : m_codes.end();
    return found != m_codes.end() ? found->second : std::nullopt;
}

std::optional<std::string_view> ReportLedgers::unitOf(const std::optional<std::string_view> &productId) const
{
    const auto found = productId ? m_units.find(*productId) : m_units.end();
    return found != m_units.end() ? found->second : std::nullopt;
}

} // namespace devbackend
