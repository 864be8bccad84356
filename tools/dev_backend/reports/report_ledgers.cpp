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

// CGST + SGST + IGST of a bill's or a purchase's line.
double lineRatePercent(const Json &item)
{
    return ledgerNumber(item, "cgstPercent") + ledgerNumber(item, "sgstPercent") + ledgerNumber(item, "igstPercent");
}

bool taxedAsIgst(const Json &item)
{
    return ledgerNumber(item, "igstPercent") > 0 || recordPaise(item, "igstAmount") != 0;
}

} // namespace

std::shared_ptr<const ReportLedgers> ReportLedgers::build(const BillStore &bills, const CatalogStore &catalog,
                                                          const PurchaseBook &purchases)
{
    auto ledgers = std::make_shared<ReportLedgers>();
    LedgerTexts &texts = ledgers->m_texts;
    // The products' codes now, looked up once each.
    std::unordered_map<std::string_view, std::optional<std::string_view>> codes;
    for (const CatalogStore::Product &product : catalog.products) {
        const bool coded = product.hsnSacCode && !product.hsnSacCode->empty();
        codes.emplace(texts.hold(product.id), coded ? std::optional(texts.hold(*product.hsnSacCode)) : std::nullopt);
    }
    const auto codeOf = [&codes](const std::optional<std::string_view> &productId) {
        const auto found = productId ? codes.find(*productId) : codes.end();
        return found != codes.end() ? found->second : std::nullopt;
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
        // The party as issued; a record from before bills kept the GSTIN reads the saved party's.
        std::optional<std::string_view> customerGstin;
        if (bill->contains("customerGstin")) {
            customerGstin = texts.hold(*bill, "customerGstin");
        } else if (const std::optional<std::string_view> customerId = texts.hold(*bill, "customerId")) {
            const BillStore::Party *customer = bills.party(std::string(*customerId));
            if (customer && customer->gstin)
                customerGstin = texts.hold(*customer->gstin);
        }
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
                .quantity = ledgerNumber(item, "quantity"),
                .ratePercent = lineRatePercent(item),
                .interstate = taxedAsIgst(item),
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
                .quantity = ledgerNumber(item, "quantity"),
                .ratePercent = lineRatePercent(item),
                .interstate = taxedAsIgst(item),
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
    std::optional<std::string_view> lastBill;
    // A bill's lines stand together.
    for (const GstLedgerLine &line : billLines(from, to)) {
        if (line.taxMode == "WITH_GST")
            continue;
        if (line.billId != lastBill)
            ++left.count;
        lastBill = line.billId;
        left.taxablePaise += line.taxablePaise;
        // The register counts no tax on a reverse-charge bill: the recipient pays it.
        const long long tax = line.cgstPaise + line.sgstPaise + line.igstPaise + line.cessPaise;
        (line.taxMode == "REVERSE_GST" ? left.reverseChargeTaxPaise : left.taxPaise) += tax;
    }
    return left;
}

} // namespace devbackend
